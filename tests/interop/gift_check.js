// Reads GIFT files with gift-pegjs, a GIFT parser independent of examctl,
// and fails unless each parses and every question (one per "::N::" title)
// comes out as a multiple-choice question with a right answer.
//   node gift_check.js NODE_MODULES_DIR FILE.gift...
'use strict';
const fs = require('fs');
const path = require('path');
const { parse } = require(path.join(path.resolve(process.argv[2]), 'gift-pegjs'));

let failed = false;
for (const file of process.argv.slice(3)) {
  const text = fs.readFileSync(file, 'utf8');
  const titles = (text.match(/^::\d+::/gm) || []).length;
  let questions;
  try {
    questions = parse(text).filter((q) => q.type !== 'Description' && q.type !== 'Category');
  } catch (e) {
    const at = e.location ? `${e.location.start.line}:${e.location.start.column}` : '?';
    console.log(`${file}:${at}: gift-pegjs refuses it: ${e.message}`);
    failed = true;
    continue;
  }
  const wrong = questions.filter(
    (q) => q.type !== 'MC' || !q.choices.some((c) => c.isCorrect) || q.choices.some((c) => c.text.text === ''),
  );
  if (questions.length !== titles || wrong.length > 0) {
    console.log(`${file}: ${questions.length} questions of ${titles}; not single-choice with texts: ` +
      wrong.map((q) => q.title).join(', '));
    failed = true;
    continue;
  }
  console.log(`${file}: ${questions.length} multiple-choice questions, as gift-pegjs reads them`);
}
process.exit(failed ? 1 : 0);
