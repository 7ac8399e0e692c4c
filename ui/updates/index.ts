/** The update panel, handed to the page composition by the application entry. */
export { DesktopUpdatePanel } from './UpdatePanel';
