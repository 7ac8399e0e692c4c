// @vitest-environment happy-dom
import { render } from 'preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { callHost, isDesktopHost, openInBrowser, readHostVersion, type HostWindow } from './hostBridge';
import { Link } from './Link';
import { decideLink, installOutsideLinkHandler, keepOutsideLinkAttributes, linkAttributes, outsideRel } from './outsideLinks';

const DOC = 'tessera://app/read/JHN/3?translation=BSB';
const SITE = 'https://www.publisher.example';

describe('link decision', () => {
  it.each([
    ['/library?view=overview', { action: 'inside' }],
    ['/read/JHN/4?translation=BSB', { action: 'inside' }],
    ['#verse-16', { action: 'inside' }],
    ['tessera://app/greek', { action: 'inside' }],
    ['/privacy', { action: 'browser', url: 'https://www.publisher.example/privacy' }],
    ['/support/?topic=a b#faq', { action: 'browser', url: 'https://www.publisher.example/support/?topic=a%20b#faq' }],
    ['tessera://app/terms//', { action: 'browser', url: 'https://www.publisher.example/terms//' }],
    ['/downloads/mac', { action: 'inside' }],
    ['/privacy-policy', { action: 'inside' }],
    ['tessera://other/privacy', { action: 'swallow' }],
    ['https://example.org/page', { action: 'browser', url: 'https://example.org/page' }],
    ['HTTPS://Example.org', { action: 'browser', url: 'https://example.org/' }],
    ['//example.org/x', { action: 'swallow' }],
    ['http://example.org/', { action: 'swallow' }],
    ['mailto:someone@example.org', { action: 'swallow' }],
    ['tel:+15555550100', { action: 'swallow' }],
    ['javascript:alert(1)', { action: 'swallow' }],
  ])('%s', (href, expected) => {
    expect(decideLink(href, DOC, SITE)).toEqual(expected);
  });

  it('rewrites site pages on a loopback http origin too, and treats scheme-relative links by that scheme', () => {
    const doc = 'http://127.0.0.1:8123/read/JHN/1';
    expect(decideLink('/terms', doc, SITE)).toEqual({ action: 'browser', url: 'https://www.publisher.example/terms' });
    expect(decideLink('//127.0.0.1:8123/greek', doc, SITE)).toEqual({ action: 'inside' });
    expect(decideLink('http://127.0.0.1:9999/', doc, SITE)).toEqual({ action: 'swallow' });
  });
});

describe('outside-link attributes', () => {
  it.each([
    ['https://example.org', undefined, { target: '_blank', rel: 'noopener noreferrer' }],
    ['  HTTP://example.org', 'opener external', { target: '_blank', rel: 'external noopener noreferrer' }],
    ['mailto:a@b', 'noreferrer Opener', { target: '_blank', rel: 'noreferrer noopener' }],
    ['tel:1', 'noopener noopener', { target: '_blank', rel: 'noopener noreferrer' }],
    ['//example.org', '', { target: '_blank', rel: 'noopener noreferrer' }],
    ['/read/JHN/3', undefined, {}],
    ['/library?view=overview', 'next', { rel: 'next' }],
    ['httpx:/x', undefined, {}],
  ])('%s rel=%s', (href, rel, expected) => {
    expect(linkAttributes(href, rel)).toEqual(expected);
  });

  it('drops "opener" whatever its case', () => {
    expect(outsideRel('OPENER')).toBe('noopener noreferrer');
  });
});

describe('the capturing click handler', () => {
  let uninstall: (() => void) | undefined;
  afterEach(() => {
    uninstall?.();
    uninstall = undefined;
    document.body.innerHTML = '';
  });

  function setup(open: (url: string) => Promise<void>) {
    const alert = vi.fn();
    uninstall = installOutsideLinkHandler(document, { open, alert, publisherSite: SITE });
    const viewHandler = vi.fn();
    document.body.addEventListener('click', viewHandler);
    return { alert, viewHandler };
  }

  function click(html: string, selector = 'span'): MouseEvent {
    document.body.innerHTML = html;
    const event = new MouseEvent('click', { bubbles: true, cancelable: true });
    document.querySelector(selector)!.dispatchEvent(event);
    return event;
  }

  it('hands an https link to the browser before any view sees the click', async () => {
    const open = vi.fn(async () => {});
    const { viewHandler, alert } = setup(open);
    const event = click('<a href="https://example.org/x"><span>go</span></a>');
    expect(event.defaultPrevented).toBe(true);
    expect(viewHandler).not.toHaveBeenCalled();
    expect(open).toHaveBeenCalledWith('https://example.org/x');
    await Promise.resolve();
    expect(alert).not.toHaveBeenCalled();
  });

  it.each(['http://example.org', 'mailto:a@example.org', 'tel:+1555'])('swallows %s silently', (href) => {
    const open = vi.fn(async () => {});
    const { viewHandler } = setup(open);
    const event = click(`<a href="${href}"><span>x</span></a>`);
    expect(event.defaultPrevented).toBe(true);
    expect(viewHandler).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
  });

  it('leaves in-app links and clicks outside links to the views', () => {
    const open = vi.fn(async () => {});
    const { viewHandler } = setup(open);
    const inApp = click('<a href="/library?view=overview"><span>x</span></a>');
    const plain = click('<p><span>text</span></p>');
    const noHref = click('<a name="x"><span>anchor</span></a>');
    for (const event of [inApp, plain, noHref]) expect(event.defaultPrevented).toBe(false);
    expect(viewHandler).toHaveBeenCalledTimes(3);
    expect(open).not.toHaveBeenCalled();
  });

  it('opens the publisher page for a link to a site path', () => {
    const open = vi.fn(async () => {});
    setup(open);
    click('<a href="/privacy"><span>Privacy</span></a>');
    expect(open).toHaveBeenCalledWith('https://www.publisher.example/privacy');
  });

  it('shows the alert when the browser cannot be reached, and stays on the page', async () => {
    const { alert } = setup(async () => {
      throw new Error('Operation not supported');
    });
    const before = location.href;
    click('<a href="https://example.org"><span>x</span></a>');
    await vi.waitFor(() =>
      expect(alert).toHaveBeenCalledWith('The website could not be opened. Please try again when your browser is available.'),
    );
    expect(location.href).toBe(before);
  });
});

describe('Link', () => {
  it('draws outside and in-app links with the right attributes', () => {
    const root = document.createElement('div');
    render(
      <>
        <Link href="https://example.org" rel="opener author">out</Link>
        <Link href="/read/JHN/1?translation=BSB">in</Link>
      </>,
      root,
    );
    const [outside, inside] = [...root.querySelectorAll('a')];
    expect(outside!.getAttribute('target')).toBe('_blank');
    expect(outside!.getAttribute('rel')).toBe('author noopener noreferrer');
    expect(inside!.hasAttribute('target')).toBe(false);
    expect(inside!.hasAttribute('rel')).toBe(false);
  });
});

describe('host bridge client', () => {
  function desktop(reply: (message: Record<string, unknown>) => Promise<unknown>): HostWindow & { sent: unknown[] } {
    const sent: unknown[] = [];
    return {
      sent,
      webkit: {
        messageHandlers: {
          tessera: {
            postMessage: (message: unknown) => {
              sent.push(message);
              return reply(message as Record<string, unknown>);
            },
          },
        },
      },
    };
  }

  it('calls the host inside the desktop window', async () => {
    const win = desktop(async (message) => (message.op === 'version' ? '4.7.1' : null));
    expect(isDesktopHost(win)).toBe(true);
    await openInBrowser('https://example.org/a', win);
    expect(await readHostVersion(win)).toBe('4.7.1');
    expect(win.sent).toEqual([{ op: 'openUrl', url: 'https://example.org/a' }, { op: 'version' }]);
  });

  it('passes the host refusal on as a failure', async () => {
    const win = desktop(async () => {
      throw new Error('refused');
    });
    await expect(openInBrowser('https://example.org', win)).rejects.toThrow('refused');
  });

  it('opens a new tab in a plain browser, where host operations are absent', async () => {
    const open = vi.fn();
    const win: HostWindow = { open };
    expect(isDesktopHost(win)).toBe(false);
    await openInBrowser('https://example.org/b', win);
    expect(open).toHaveBeenCalledWith('https://example.org/b', '_blank', 'noopener,noreferrer');
    await expect(callHost('restart', {}, win)).rejects.toThrow('not available');
  });

  it('never hands on anything but https', async () => {
    const win = desktop(async () => null);
    await expect(openInBrowser('http://example.org', win)).rejects.toThrow();
    await expect(openInBrowser('file:///etc/passwd', win)).rejects.toThrow();
    expect(win.sent).toEqual([]);
  });
});

describe('outside-link attributes on rendered markup', () => {
  it('marks outside links however they arrive, and leaves in-app links plain', async () => {
    const root = document.createElement('div');
    document.body.append(root);
    root.innerHTML = '<a id="early" href="https://example.org" rel="opener">x</a>';
    const stop = keepOutsideLinkAttributes(root);
    try {
      expect(root.querySelector('#early')!.getAttribute('rel')).toBe('noopener noreferrer');
      root.insertAdjacentHTML('beforeend', '<div><p><a id="md" href="mailto:a@b">m</a><a id="in" href="/greek">g</a></p></div>');
      const late = root.querySelector<HTMLAnchorElement>('#in')!;
      await vi.waitFor(() => expect(root.querySelector('#md')!.getAttribute('target')).toBe('_blank'));
      expect(late.hasAttribute('target')).toBe(false);
      late.setAttribute('href', 'tel:+1555');
      await vi.waitFor(() => expect(late.getAttribute('rel')).toBe('noopener noreferrer'));
    } finally {
      stop();
      root.remove();
    }
  });
});
