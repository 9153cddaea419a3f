// The figures of `examctl results items --answers`, computed by DuckDB from
// the same answer journal on one thread: duckdb_items.mjs's per-question
// figures, and the test's (the marks' mean, median, SD, skewness and
// kurtosis, the coefficient over the five positions) and each answer's
// (times chosen, shares among the top and bottom 27 % by mark with tied
// marks sharing the places left, point-biserial with the mark), for a
// comparison by hand beside the benchmark's:
//   DUCKDB_PREFIX=DIR node duckdb_items_answers.mjs answers.jsonl
// Prints one CSV line per test, bank, digest and question on standard
// output, and the query's own seconds on standard error.
import { createRequire } from 'node:module';
import path from 'node:path';
const require = createRequire(path.join(process.env.DUCKDB_PREFIX ?? '.', 'package.json'));
const { DuckDBInstance } = require('@duckdb/node-api');
const journal = process.argv[2];
if (!journal) {
  console.error('usage: node duckdb_items_answers.mjs JOURNAL');
  process.exit(2);
}
const quoted = "'" + journal.replaceAll("'", "''") + "'";
const query = `
WITH lines AS (
  SELECT test, bank, bank_sha256, mark, questions,
         list_sum(list_transform(questions, q -> q.score)) AS total
  FROM read_json(${quoted}, format = 'newline_delimited', columns = {
    time: 'VARCHAR', surname: 'VARCHAR', "group": 'VARCHAR', test: 'INTEGER',
    bank: 'VARCHAR', bank_sha256: 'VARCHAR', mark: 'DOUBLE',
    questions: 'STRUCT(number INTEGER, answer INTEGER, "end" VARCHAR,
                       seconds DOUBLE, score DOUBLE)[]'})
),
tests AS (
  SELECT test, bank, bank_sha256, count(*) AS n, avg(mark) AS mean, median(mark) AS med,
         stddev_samp(mark) AS sd, skewness(mark) AS skew, kurtosis(mark) AS kurt,
         125 * (1 - (var_samp(questions[1].score) + var_samp(questions[2].score) +
                     var_samp(questions[3].score) + var_samp(questions[4].score) +
                     var_samp(questions[5].score)) / var_samp(total)) AS cic,
         stddev_samp(total) AS sdt
  FROM lines GROUP BY ALL
),
marks AS (SELECT test, bank, bank_sha256, mark, count(*) AS c FROM lines GROUP BY ALL),
ranked AS (
  SELECT m.*, (27 * t.n + 50) // 100 AS g,
    sum(c) OVER (PARTITION BY m.test, m.bank, m.bank_sha256 ORDER BY mark DESC ROWS UNBOUNDED PRECEDING) - c AS above,
    sum(c) OVER (PARTITION BY m.test, m.bank, m.bank_sha256 ORDER BY mark ASC ROWS UNBOUNDED PRECEDING) - c AS below
  FROM marks m JOIN tests t USING (test, bank, bank_sha256)
),
weights AS (
  SELECT test, bank, bank_sha256, mark, greatest(0, least(c, g - above)) / c AS wt,
         greatest(0, least(c, g - below)) / c AS wb FROM ranked),
asked AS (
  SELECT l.test, l.bank, l.bank_sha256, l.mark, l.total, w.wt, w.wb, unnest(l.questions) AS q
  FROM lines l JOIN weights w USING (test, bank, bank_sha256, mark)),
items AS (
  SELECT test, bank, bank_sha256, q.number AS number, count(*) AS asked,
       avg(q.score) AS mean, stddev_samp(q.score) AS sd,
       corr(q.score, total - q.score) AS discrimination,
       median(q.seconds) AS median_seconds,
       ${[0,1,2,3,4,5].map(k => `count(*) FILTER (WHERE q.answer = ${k}) AS c${k},
         sum(wt) FILTER (WHERE q.answer = ${k}) / nullif(sum(wt), 0) AS top${k},
         sum(wb) FILTER (WHERE q.answer = ${k}) / nullif(sum(wb), 0) AS bottom${k},
         corr(CASE WHEN q.answer = ${k} THEN 1.0 ELSE 0.0 END, mark) AS pb${k}`).join(',\n')}
  FROM asked GROUP BY ALL)
SELECT * FROM items JOIN tests USING (test, bank, bank_sha256) ORDER BY test, bank, bank_sha256, number`;
const started = process.hrtime.bigint();
const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
const connection = await instance.connect();
const reader = await connection.runAndReadAll(query);
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
process.stdout.write(reader.getRows().map((row) => row.map(String).join(',')).join('\n') + '\n');
process.stderr.write(`query ${seconds.toFixed(3)} s\n`);
