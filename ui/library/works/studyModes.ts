/** The library's study-pane views, loaded on first use (see install.tsx). */
export { BackgroundReferences } from './BackgroundReferences';
export { CommentaryReader } from './CommentaryReader';
