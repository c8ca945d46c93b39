// The look at a station file's shape before the TOML library reads it: keys
// of many dotted parts and deep nesting are refused with their line, while
// dots and brackets inside strings and comments are text.
#include "passes/inputs/toml_shape.h"

#include <gtest/gtest.h>

namespace korvel::passes {
namespace {

std::string repeated(std::string_view part, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += part;
  return s;
}

TEST(TomlShape, DeepKeysAndNestingAreRefusedWithTheirLine) {
  const struct {
    std::string text;
    std::size_t line;  // 0: no problem
    const char* problem;
  } cases[] = {
      {"a.b.c.d.e.f.g.h = 1\n", 0, ""},  // eight parts
      {"x = 1\na.b.c.d.e.f.g.h.i = 1\n", 2, "a key of more than 8 dotted parts"},
      {"[a.b.c.d.e.f.g.h.i]\n", 1, "a key of more than 8 dotted parts"},
      {"\"a\".\"b\".c.d.e.f.g.h.i = 1\n", 1, "a key of more than 8 dotted parts"},
      {"x = " + repeated("[", 8) + repeated("]", 8) + "\n", 0, ""},
      {"x = " + repeated("[", 9) + repeated("]", 9) + "\n", 1, "nested deeper than 8 levels"},
      {"x = [\n[\n{a = {b = [[[[[1]]]]]}}]]\n", 3, "nested deeper than 8 levels"},
      {"a.b.c.d = 1\ne.f.g.h = 1.5\n", 0, ""},  // each line counts its own parts
      {"x = [1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5]\n", 0, ""},
      // Strings and comments are skipped as TOML reads them.
      {"name = \"" + repeated(".[{", 20) + "\"\n", 0, ""},
      {"name = '" + repeated(".[{", 20) + "'\n", 0, ""},
      {"name = \"a\\\".....[[[[[[[[[\"\n", 0, ""},
      {"name = \"\"\"\n" + repeated(".", 20) + "\n\"\"\"\nx.y.z.a.b.c.d.e.f = 1\n", 4,
       "a key of more than 8 dotted parts"},
      {"name = '''\n" + repeated("[", 20) + "\n'''\n", 0, ""},
      {"# " + repeated(".[", 20) + "\nx = 1\n", 0, ""},
  };
  for (const auto& c : cases) {
    const std::optional<ShapeProblem> p = tomlShapeProblem(c.text);
    if (c.line == 0) {
      EXPECT_FALSE(p.has_value()) << c.text << (p ? p->text : "");
    } else {
      ASSERT_TRUE(p.has_value()) << c.text;
      EXPECT_EQ(p->line, c.line) << c.text;
      EXPECT_EQ(p->text, c.problem) << c.text;
    }
  }
}

TEST(TomlShape, AHugeKeyIsRefusedWithoutRecursion) {
  const std::string text = repeated("k.", 1000000) + "k = 1\n";
  const std::optional<ShapeProblem> p = tomlShapeProblem(text);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->line, 1U);
}

}  // namespace
}  // namespace korvel::passes
