// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import { packetMarkdownHtml } from './packetMarkdown';

const render = (markdown: string) => {
  const host = document.createElement('div');
  host.innerHTML = packetMarkdownHtml(markdown, 'greek:agape', 'https://studies.example/greek/agape/');
  return host;
};

describe('a study’s markdown in a packet', () => {
  it('resolves links against the study’s address and keeps only https ones live', () => {
    const cases: [string, string | null][] = [
      ['[next](/greek/graphe/)', 'https://studies.example/greek/graphe/'],
      ['[next](../phileo/)', 'https://studies.example/greek/phileo/'],
      ['[site](http://studies.example/plain)', null],
      ['[script](javascript:alert(1))', null],
      ['[mail](mailto:a@b.example)', null],
    ];
    for (const [markdown, href] of cases) {
      const link = render(markdown).querySelector('a');
      expect(link?.getAttribute('href') ?? null, markdown).toBe(href);
      expect(render(markdown).textContent, markdown).toBe(markdown.slice(1, markdown.indexOf(']')));
    }
  });

  it('points fragment links at the study’s own prefixed ids', () => {
    const [see, top] = [...render('[see](#note-1) [top](#)').querySelectorAll('a')];
    expect(see!.getAttribute('href')).toBe('#packet-greek-agape-note-1');
    expect(top!.getAttribute('href')).toBe('#');
  });

  it('drops raw HTML and editorial comments, and prints images as their description', () => {
    const host = render('<!-- editorial -->\n\n<div onclick="x()">raw</div>\n\nA ![the codex](/codex.jpg) page <b>bold</b>.');
    expect(host.innerHTML).not.toMatch(/<(div|b|img)|editorial|onclick/);
    expect(host.textContent?.trim()).toBe('A the codex page bold.');
  });
});
