/** The Greek word views for other parts of the program, loaded on first use (see loadGreekWordViews). */
export { WordButton, type WordButtonProps, type WordGroup } from './WordButton';
export { DefinitionBlock, type DefinitionBlockProps, type DefinitionWord } from './DefinitionBlock';
export { AbbottSmithBlock } from './AbbottSmithBlock';
export { GreekSourcesContext, documentGreekSources, type GreekSources } from './greekSources';
