// The HTML report is valid HTML (html-validate's recommended rules: no duplicate id,
// tables with their scopes and bodies, every element where HTML allows it), for one
// function and for a list of functions of every family, each report written by this
// build's curvatel.
//
//   node tests/web/report_html_test.mjs CURVATEL
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { HtmlValidate } from 'html-validate';

const [curvatel] = process.argv.slice(2);
if (!curvatel) {
  console.error('usage: report_html_test.mjs CURVATEL');
  process.exit(2);
}

const functions = [
  'x*x*x-3*x', '(x*x-3*x+2)/(x*x-4)', '(x*x-4)/(x-1)', 'sqrt(4-x*x)', 'x*2.718281828^(-x)',
  'x*ln(x)', 'sin(x)', 'sin(x)+cos(x)', 'abs(x*x-4)', 'x^2', 'fact(x)', 'sin(1/x)',
];

async function problems(html) {
  const report = await new HtmlValidate({extends: ['html-validate:recommended']}).validateString(html);
  return report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId} ${m.message}`));
}

test('the report of one function and of a list is valid HTML', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'curvatel-html-'));
  try {
    const list = path.join(dir, 'functions');
    fs.writeFileSync(list, functions.join('\n') + '\n');
    const many = execFileSync(curvatel, ['--study-file', list, '--format', 'html']).toString('utf8');
    assert.equal((many.match(/<section class="study/g) || []).length, functions.length);
    assert.deepEqual(await problems(many), []);
    const one = execFileSync(curvatel, ['--study', 'x*x-4', '--format', 'html']).toString('utf8');
    assert.deepEqual(await problems(one), []);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});
