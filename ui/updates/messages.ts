/** Fixed sentences of the update panel; the panel shows them unchanged. */
export const updateMessages = {
  region: 'Application updates',
  checkForUpdates: 'Check for updates',
  versionSuffix: (version: string) => ` · ${version}`,
  checking: 'Checking for updates…',
  upToDate: (version: string | undefined) => (version ? `Tessera ${version} is up to date.` : 'Tessera is up to date.'),
  available: (version: string) => `Tessera ${version} is available.`,
  downloadAndInstall: 'Download and install',
  later: 'Later',
  close: 'Close',
  downloading: 'Downloading verified update…',
  restarting: 'Update installed. Restarting…',
  checkFailed: 'The update service could not be reached. Try again later.',
  installFailed: 'The verified update could not be installed. Your current version is unchanged.',
} as const;
