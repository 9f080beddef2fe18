// Search patterns against what a plain search would find: plain texts, case rules, whole words and
// regular expressions over lines of several scripts, matches at a line's start and end, empty matches,
// bytes that are not UTF-8, and patterns that are not valid.
#include "book/search_pattern.h"

#include <gtest/gtest.h>

namespace lecterna {
namespace {

TSearchOptions Plain() { return {}; }
TSearchOptions Case() { return {false, true, false}; }
TSearchOptions Words() { return {false, false, true}; }
TSearchOptions Regex() { return {true, false, false}; }
TSearchOptions RegexCase() { return {true, true, false}; }

TEST(SearchPattern, FindsWhatEachRuleAllows) {
    struct TCase {
        const char* name;
        const char* text;
        TSearchOptions options;
        const char* line;
        int begin;  // -1: no match
        int end;
    } cases[] = {
        {"plain, any case", "error", Plain(), "An ERROR here", 3, 8},
        {"plain is no pattern", "a.b", Plain(), "axb a.b", 4, 7},
        {"plain at the start", "an", Plain(), "An error", 0, 2},
        {"plain at the end", "here", Plain(), "An error here", 9, 13},
        {"case matched", "Error", Case(), "error Error", 6, 11},
        {"case matched, absent", "Error", Case(), "ERROR error", -1, -1},
        {"accented capitals fold", "köln", Plain(), "Nach KÖLN", 5, 10},
        {"Greek sigma in all its forms", "\u03C3\u03BF\u03C6\u03BF\u03C2", Plain(), "\u03A3\u039F\u03A6\u039F\u03A3", 0,
         10},
        {"Cyrillic", "жизнь", Plain(), "ЖИЗНЬ и", 0, 10},
        {"CJK", "日本", Plain(), "東京は日本の", 9, 15},
        {"emoji", "🙂", Plain(), "ok 🙂!", 3, 7},
        {"whole word", "cat", Words(), "concatenate a cat.", 14, 17},
        {"whole word, inside only", "cat", Words(), "concatenate", -1, -1},
        {"whole word beside a letter of another script", "köln", Words(), "Kölner", -1, -1},
        {"pattern", "[Zz]qx[0-9]+y", Regex(), "a zqx123y b", 2, 9},
        {"pattern, any case", "zqx[0-9]+y", Regex(), "ZQX9Y", 0, 5},
        {"pattern, case matched", "zqx[0-9]+y", RegexCase(), "ZQX9Y zqx9y", 6, 11},
        {"pattern anchored at the start", "^an", Regex(), "an an", 0, 2},
        {"pattern anchored at the end", "an$", Regex(), "an an", 3, 5},
        {"an empty line", "^$", Regex(), "", 0, 0},
        {"an empty match", "x*", Regex(), "abc", 0, 0},
        {"a byte that is not UTF-8", "b", Plain(),
         "a\xFF"
         "b",
         2, 3},
        {"a pattern over such a byte", "a.b", Regex(),
         "a\xFF"
         "b",
         -1, -1},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        TSearchPattern pattern(row.text, row.options);
        ASSERT_TRUE(pattern.Ok()) << pattern.Error();
        std::size_t begin = 0, end = 0;
        const bool found = pattern.Find(row.line, 0, begin, end);
        EXPECT_EQ(found, row.begin >= 0);
        if (found && row.begin >= 0) {
            EXPECT_EQ(begin, static_cast<std::size_t>(row.begin));
            EXPECT_EQ(end, static_cast<std::size_t>(row.end));
        }
    }
}

// Each place in a line, one after another, as the marks are painted.
TEST(SearchPattern, FindsEveryPlaceFromWhereItStands) {
    TSearchPattern pattern("error", Plain());
    const std::string line = "error and ERROR and Error";
    std::vector<std::size_t> starts;
    std::size_t from = 0, begin = 0, end = 0;
    while (pattern.Find(line, from, begin, end)) {
        starts.push_back(begin);
        from = end > begin ? end : begin + 1;
    }
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 10, 20}));
    EXPECT_FALSE(pattern.Find(line, line.size() + 1, begin, end));
}

TEST(SearchPattern, ABadPatternSaysWhatIsWrongAndWhere) {
    struct TCase {
        const char* text;
        const char* error;
    } cases[] = {
        {"(ab", "Missing closing parenthesis at character 4."},
        {"ö[", "Missing terminating ] for character class at character 3."},
        {"a{2,1}", "Numbers out of order in {} quantifier at character 6."},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.text);
        TSearchPattern pattern(row.text, Regex());
        EXPECT_FALSE(pattern.Ok());
        EXPECT_EQ(pattern.Error(), row.error);
        EXPECT_FALSE(pattern.Matches("(ab ö[ a{2,1}"));
    }
    EXPECT_TRUE(TSearchPattern("(ab", Plain()).Ok());  // plain text is never a pattern
    EXPECT_FALSE(TSearchPattern("", Plain()).Matches("anything"));
}

TEST(SearchPattern, SmartCaseMatchesCaseOnlyForACapital) {
    EXPECT_FALSE(SmartCaseOptions("error").MatchCase);
    EXPECT_TRUE(SmartCaseOptions("Error").MatchCase);
    EXPECT_FALSE(SmartCaseOptions("köln").MatchCase);
    EXPECT_TRUE(SmartCaseOptions("KÖLN").MatchCase);
    EXPECT_TRUE(SmartCaseOptions("Σ").MatchCase);
    EXPECT_FALSE(SmartCaseOptions("[0-9]+").MatchCase);
    EXPECT_TRUE(SmartCaseOptions("x").Pattern);
}

}  // namespace
}  // namespace lecterna
