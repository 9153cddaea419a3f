// The per-question figures of `examctl results items`, computed by DuckDB
// from the same answer journal on one thread, for comparison:
//   DUCKDB_PREFIX=DIR node duckdb_items.mjs answers.jsonl
// where DIR is the npm prefix that @duckdb/node-api was installed into.
// Prints one CSV line per test, bank, digest and question on standard
// output, and the query's own seconds on standard error.
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(path.join(process.env.DUCKDB_PREFIX ?? '.', 'package.json'));
const { DuckDBInstance } = require('@duckdb/node-api');

const journal = process.argv[2];
if (!journal) {
  console.error('usage: node duckdb_items.mjs JOURNAL');
  process.exit(2);
}
const quoted = "'" + journal.replaceAll("'", "''") + "'";
const query = `
WITH lines AS (
  SELECT test, bank, bank_sha256, questions,
         list_sum(list_transform(questions, q -> q.score)) AS total
  FROM read_json(${quoted}, format = 'newline_delimited', columns = {
    time: 'VARCHAR', surname: 'VARCHAR', "group": 'VARCHAR', test: 'INTEGER',
    bank: 'VARCHAR', bank_sha256: 'VARCHAR', mark: 'DOUBLE',
    questions: 'STRUCT(number INTEGER, answer INTEGER, "end" VARCHAR,
                       seconds DOUBLE, score DOUBLE)[]'})
),
asked AS (SELECT test, bank, bank_sha256, total, unnest(questions) AS q FROM lines)
SELECT test, bank, bank_sha256, q.number AS number, count(*) AS asked,
       avg(q.score) AS mean, stddev_samp(q.score) AS sd,
       corr(q.score, total - q.score) AS discrimination,
       count(*) FILTER (WHERE q.answer = 1) AS a1, count(*) FILTER (WHERE q.answer = 2) AS a2,
       count(*) FILTER (WHERE q.answer = 3) AS a3, count(*) FILTER (WHERE q.answer = 4) AS a4,
       count(*) FILTER (WHERE q.answer = 5) AS a5,
       count(*) FILTER (WHERE q."end" = 'timeout') AS timeouts,
       count(*) FILTER (WHERE q."end" = 'esc') AS esc,
       median(q.seconds) AS median_seconds
FROM asked GROUP BY ALL ORDER BY test, bank, bank_sha256, number`;

const started = process.hrtime.bigint();
const instance = await DuckDBInstance.create(':memory:', { threads: '1' });
const connection = await instance.connect();
const reader = await connection.runAndReadAll(query);
const seconds = Number(process.hrtime.bigint() - started) / 1e9;
const out = reader.getRows().map((row) => row.map(String).join(',')).join('\n');
process.stdout.write(out + '\n');
process.stderr.write(`query ${seconds.toFixed(3)} s\n`);
