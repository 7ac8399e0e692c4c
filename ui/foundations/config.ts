/**
 * Built-in settings of the interface. The publisher's web site is where the site pages
 * (`/downloads`, `/privacy`, `/terms`, `/support`) live; links to them always open there.
 */
export const PUBLISHER_SITE = 'https://www.kestrelpress.example';

/** Paths of the program origin that belong to the publisher's web site. */
export const PUBLISHER_SITE_PATHS: readonly string[] = ['/downloads', '/privacy', '/terms', '/support'];
