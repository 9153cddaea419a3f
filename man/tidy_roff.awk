# scdoc starts every block with .P, also where a paragraph macro does nothing:
# next to a section heading, before another .P and at the end of an indented
# block; mandoc's lint warns about each. This moves the one that ends an
# indented block after its .RE, where it separates the entries, and drops
# the rest, leaving the page as it renders. A nested list also starts with
# an empty .RS/.RE pair, which does nothing, and its outer list can end in
# an empty line before the .RE, which mandoc renders as a second blank line
# after the list; both go too.
function is_heading(line) { return line ~ /^\.(SH|SS|TH)( |$)/ }
{ lines[NR] = $0 }
END {
  for (i = 1; i < NR; i++) {
    if (lines[i] == ".P" && lines[i + 1] == ".RE") { lines[i] = ".RE"; lines[i + 1] = ".P" }
  }
  for (i = 1; i < NR; i++) {
    if (lines[i] ~ /^\.RS( |$)/ && lines[i + 1] == ".RE") { dropped[i] = 1; dropped[i + 1] = 1 }
    if (lines[i] == "" && lines[i + 1] == ".RE") dropped[i] = 1
  }
  for (i = 1; i <= NR; i++) {
    if (i in dropped) continue
    next_line = i < NR ? lines[i + 1] : ""
    if (lines[i] == ".P" && (i == NR || is_heading(next_line) || next_line == ".P" ||
                             next_line == ".RE" || is_heading(kept) || kept == ".P")) continue
    print lines[i]
    kept = lines[i]
  }
}
