import type { AnchorHTMLAttributes, JSX } from 'preact';
import { linkAttributes } from './outsideLinks';

export type LinkProps = AnchorHTMLAttributes<HTMLAnchorElement> & { href: string };

/**
 * The link every view draws: outside addresses get target "_blank" and a safe rel, in-app
 * addresses stay plain. Clicks on outside links are still taken over by the document's handler.
 */
export function Link({ href, rel, ...rest }: LinkProps): JSX.Element {
  const given = typeof rel === 'string' ? rel : undefined;
  return <a {...rest} href={href} {...linkAttributes(href, given)} />;
}
