/*
 * Checks how HTML and Markdown are reduced to plain words. Tests run a table or a single text
 * through a conversion and compare the whole result, so even a stray space fails. Where a vector
 * is passed along, the names of pictures and stored files come back in it, apart from the words.
 * TeX is looked for by a separate call.
 */
#include "admin/sources/html_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "admin/sources/text_format.h"

namespace exam::admin {
namespace {

TEST(HtmlTextTest, WordsOfHtmlAsABrowserShowsThem) {
  struct Case {
    std::string html;
    std::string text;
  };
  // Bold leaves letters joined, while a paragraph or a break parts them by one space: the second
  // row gives abc d e f. Entities are decoded without the result being taken for a tag, and an
  // unknown one stays as written.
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

TEST(HtmlTextTest, PicturesAndStoredFilesAreNamedNeverDroppedUnsaid) {
  struct Case {
    std::string html;
    std::string text;
    std::vector<std::string> pictures;
  };
  // A name is the last part of the path, with percent escapes decoded, the query dropped and a
  // control byte shown as a question mark. The last row's 64 characters are cut to 40 and three
  // dots. An ordinary link adds no name.
  const Case cases[] = {
      {"<p>Схема:</p><img src=\"@@PLUGINFILE@@/circuit%201.png\" alt=\"схема\">",
       "Схема:",
       {"circuit 1.png"}},
      {"<img src=\"data:image/png;base64,iVBORw0KGgo=\"> и <svg><circle r=\"1\"/></svg>",
       "и",
       {"data:image/png", "<svg>"}},
      {"<video><source src=\"https://x.ru/clip.mp4?t=1\"></video>", "", {"clip.mp4"}},
      {"<a href=\"@@PLUGINFILE@@/task.pdf\">задание</a>, <a href=\"https://x.ru\">сайт</a>",
       "задание, сайт",
       {"task.pdf"}},
      {"<img src=\"a%1B[2Jb.png\">", "", {"a?[2Jb.png"}},
      {"<img src=\"" + std::string(60, 'x') + ".png\">", "", {std::string(40, 'x') + "..."}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pictures;
    EXPECT_EQ(HtmlToText(c.html, &pictures), c.text) << c.html;
    EXPECT_EQ(pictures, c.pictures) << c.html;
  }
}

TEST(HtmlTextTest, TexFormulasAsMoodlesFilterFindsThem) {
  struct Case {
    std::string text;
    std::optional<std::string> formula;
  };
  // The earliest formula wins whatever its delimiters, and it is returned with them; single
  // dollars or an unclosed opening give nothing.
  const Case cases[] = {
      {"Чему равно \\(x^2\\) при x = 3?", "\\(x^2\\)"},
      {"$$\\frac{1}{2}$$ или \\[a\\]", "$$\\frac{1}{2}$$"},
      {"а \\[a+b\\] потом $$c$$", "\\[a+b\\]"},
      {"[tex]\\sqrt{2}[/tex]", "[tex]\\sqrt{2}[/tex]"},
      {"цена $5, скидка $3", std::nullopt},
      {"\\( не закрыта", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstTexFormula(c.text), c.formula) << c.text;
}

TEST(HtmlTextTest, MarkdownPicturesAreNamed) {
  std::vector<std::string> pictures;
  EXPECT_EQ(TextInFormat("Что на ![рисунке](img/fig1.png)?", TextFormat::Markdown, &pictures),
            "Что на рисунке?");
  EXPECT_EQ(pictures, std::vector<std::string>{"fig1.png"});
}

}  // namespace
}  // namespace exam::admin
