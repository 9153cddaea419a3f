/*
 * Holds HtmlToText to a table of HTML fragments: tags go, blocks and line breaks become single
 * spaces, known entities are decoded, and whatever is not markup stays as written.
 */
#include "admin/sources/html_text.h"

#include <gtest/gtest.h>

namespace exam::admin {
namespace {

TEST(HtmlTextTest, WordsOfHtmlAsABrowserShowsThem) {
  struct Case {
    std::string html;
    std::string text;
  };
  // A "<" before a digit opens no tag, so "<4> & 3 < 5" comes back unchanged.
  const Case cases[] = {
      {"<p><span style=\"font-size: 14px;\">November 2015</span><br></p>", "November 2015"},
      {"a<b>b</b>c<p>d</p>e<br>f", "abc d e f"},
      {"It&rsquo;s &le; 5 &minus; 2", "It\u2019s \u2264 5 \u2212 2"},
      {"&lt;4&gt; &amp; &#1040;&#x0411; &quot;x&quot;", "<4> & АБ \"x\""},
      {"<4> & 3 < 5", "<4> & 3 < 5"},
      {"один&nbsp;два\xC2\xA0три", "один два три"},
      {"<script>alert(1)</script><style>p{}</style>текст<!-- c -->", "текст"},
      {"<ul><li>раз</li><li>два</li></ul>", "раз два"},
      {"&unknown; AT&T", "&unknown; AT&T"},
      {"  \n ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace exam::admin
