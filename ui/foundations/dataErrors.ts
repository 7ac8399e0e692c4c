/**
 * Coded data errors. Views show the message and never the code; the code lets a caller tell an
 * expected "not here" (`unsupported-capability`, a plain notice) from broken data
 * (`unavailable-data`, an error) and from an edition that is not installed.
 */
import { CodedError } from './errors';
import { dataMessages } from './messages';

export type DataErrorCode = 'unsupported-edition' | 'unavailable-data' | 'unsupported-capability';

export type DataError = CodedError<DataErrorCode>;

export function unsupportedEdition(editionId: string): DataError {
  return new CodedError('unsupported-edition', dataMessages.notInstalled(editionId));
}

export function unavailableData(message: string): DataError {
  return new CodedError('unavailable-data', message);
}

export function unsupportedCapability(message: string): DataError {
  return new CodedError('unsupported-capability', message);
}

export function isDataError(error: unknown): error is DataError {
  return (
    error instanceof CodedError &&
    (error.code === 'unsupported-edition' ||
      error.code === 'unavailable-data' ||
      error.code === 'unsupported-capability')
  );
}

/**
 * The error a superseded load ends with. The view that asked has moved on and drops it without
 * showing anything, so it is a DOMException like the one fetch raises for an aborted request.
 */
export function cancellationError(): DOMException {
  return new DOMException(dataMessages.cancelled, 'AbortError');
}

export function isCancellation(error: unknown): boolean {
  return (
    typeof error === 'object' &&
    error !== null &&
    (error as { name?: unknown }).name === 'AbortError'
  );
}
