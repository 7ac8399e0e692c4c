/*
 * Exercises describe_oshb_tag, which turns a Hebrew-Bible morphology tag into an English
 * description, and compare_with_tehmc, which checks decoded tags against a table of tab-separated
 * tags and feature lists. A tag starts with a language letter (H Hebrew, A Aramaic), followed by
 * "/"-separated word parts. Each part is described, and the parts are joined with "; ". The result
 * is empty for any tag the grammar does not allow, and the table comparison counts undecoded,
 * compared and agreeing rows.
 */
#include "hebrew/oshb_morph.hpp"
#include "file_util.hpp"
#include "test_util.hpp"

#include <gtest/gtest.h>

namespace tc = tessera::content;

TEST(OshbMorph, DescribesEveryPartOfSpeechAndWordParts) {
  const std::pair<const char*, const char*> cases[] = {
      {"HR/Ncfsa", "Hebrew: Preposition; Noun common feminine singular absolute"},
      {"HVqp3ms", "Hebrew: Verb qal perfect third person masculine singular"},
      {"AVap3ms", "Aramaic: Verb aphel perfect third person masculine singular"},
      {"HC/Td/Ncbsa", "Hebrew: Conjunction; Particle definite article; Noun common both genders singular absolute"},
      {"HRd/Vprmsa", "Hebrew: Preposition with definite article; Verb piel participle active masculine singular absolute"},
      {"HR/Vqc/Sp3ms", "Hebrew: Preposition; Verb qal infinitive construct; Suffix pronominal third person masculine singular"},
      {"HTo", "Hebrew: Particle direct object marker"},
      {"HNp", "Hebrew: Noun proper name"},
      {"HPdxms", "Hebrew: Pronoun demonstrative masculine singular"},
      {"HNcmsc/Sd", "Hebrew: Noun common masculine singular construct; Suffix directional he"},
      {"HAcmpa", "Hebrew: Adjective cardinal number masculine plural absolute"},
      {"HVNw3ms", "Hebrew: Verb niphal sequential imperfect third person masculine singular"},
      {"AVqp3ms", "Aramaic: Verb peal perfect third person masculine singular"},
      {"HD", "Hebrew: Adverb"},
  };
  // The ASSERT stops on a tag that gives no description, before *got would read an empty optional.
  for (const auto& [tag, description] : cases) {
    const auto got = tc::describe_oshb_tag(tag);
    ASSERT_TRUE(got) << tag;
    EXPECT_EQ(*got, description) << tag;
  }
}

TEST(OshbMorph, RejectsWhatTheGrammarDoesNotAllow) {
  // The rejected tags include an empty string, a language letter alone, an unknown language, a
  // noun with too few or too many letters, a verb without its gender, an unknown stem or form, a
  // trailing "/", and a proper name given a gender.
  for (const char* tag : {"", "H", "ZNcfsa", "HNcfs", "HNcfsaa", "HVqp3m", "HVZp3ms", "HVqx3ms", "HR/", "HTz", "HXx",
                          "HCc", "HNp/", "HNpm", "HSpx"}) {
    EXPECT_FALSE(tc::describe_oshb_tag(tag)) << tag;
  }
}

TEST(OshbMorph, ComparesWithTheTehmcTable) {
  const std::string excerpt =
      tc::read_source_file(tessera::content::testing::fixture_sources() / "stepbible" / "TEHMC.txt");
  // Rows the decoder rejects are counted in undecoded and are not compared. agreeing counts
  // compared rows whose features all match.
  const auto agree = tc::compare_with_tehmc(excerpt);
  // HNpm (a gendered proper name), HVhu1cp ("u": conjunction and imperfect) and HVqaa (a state on
  // an infinitive) are STEPBible's own extensions of the tag set.
  EXPECT_EQ(agree.undecoded, 3);
  EXPECT_EQ(agree.compared, 6);
  EXPECT_EQ(agree.agreeing, 6);
  EXPECT_TRUE(agree.differences.empty());

  // Each difference names the tag and then each disagreeing feature as "Name ours vs table
  // theirs;". The "(hence Voice=Passive)" aside on the Niphal row adds no difference of its own.
  // The "HR" row with a trailing space still agrees.
  const auto differ = tc::compare_with_tehmc(
      "HNcfsa\tFunction=Noun ; Form=Common ; Gender=Masculine; Number=Singular; State=Absolute\n"
      "HVqp3ms\tFunction=Verb ; Stem=Niphal (hence Voice=Passive); Form=Perfect ; Person=Third; Gender=Masculine; Number=Singular\n"
      "HR\tFunction=Preposition \n");
  EXPECT_EQ(differ.compared, 3);
  EXPECT_EQ(differ.agreeing, 1);
  ASSERT_EQ(differ.differences.size(), 2u);
  EXPECT_EQ(differ.differences[0], "HNcfsa: Gender Feminine vs table Masculine;");
  EXPECT_EQ(differ.differences[1], "HVqp3ms: Stem Qal vs table Niphal;");
}
