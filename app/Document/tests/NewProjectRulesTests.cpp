// The new-project dialog's checks: the extension, the byte limits, the
// characters and the location.

#include "NewProjectRules.h"

#include "ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(NewProjectRulesTests, NameGetsTheExtension)
{
    EXPECT_EQ(NewProjectRules_nameWithExtension("Walk Cycle"), "Walk Cycle.zvpd");
    EXPECT_EQ(NewProjectRules_nameWithExtension("Walk.ZvPd"), "Walk.ZvPd");
    EXPECT_EQ(NewProjectRules_nameWithExtension(""), "");
}

TEST(NewProjectRulesTests, RefusalsAsATable)
{
    ScratchFolder scratch;
    const std::string location = scratch.Path();
    // With the name "a.zvpd" (6 bytes) this makes 1023 bytes in all.
    const std::string longLocation = "/" + std::string(1023 - 6 - 1, 'l');
    const std::string replacementNamed = location + "/\xEF\xBF\xBD";
    std::filesystem::create_directory(replacementNamed);
    struct Case {
        std::string location;
        std::string name;
        const char* alert;
    };
    const Case cases[] = {
        {location, "Walk.zvpd", ""},
        {location, "", "PathTooBigFor"},
        {"", "Walk.zvpd", "PathTooBigFor"},
        {location, std::string(194, 'a') + ".zvpd", ""},
        {location, std::string(195, 'a') + ".zvpd", "PathTooBigFor"},
        {longLocation + "x", "a.zvpd", "PathTooBigFor"},
        {location, "Why?.zvpd", ""},
        {location, "a:b.zvpd", "NewProjectInvalidCharacterAlert"},
        {location, "a|b.zvpd", "NewProjectInvalidCharacterAlert"},
        {location, "a/b.zvpd", "NewProjectInvalidCharacterAlert"},
        {scratch / "missing", "Walk.zvpd", "AccessDeniedIn"},
        // Text a file name cannot hold: a NUL, a lone surrogate, bytes that
        // are no UTF-8 (in the name or in the location).
        {location, std::string("a\0b.zvpd", 8), "PathEncodingProblemFor"},
        {location, "\xED\xA0\x80.zvpd", "PathEncodingProblemFor"},
        {location + "/\xE9t\xE9", "Walk.zvpd", "PathEncodingProblemFor"},
        {location, "\xC3\xA9t\xC3\xA9.zvpd", ""},
        // The panels hand a folder named by such bytes back with U+FFFD in
        // their place: it cannot be found, and that is the name's fault.
        {location + "/\xEF\xBF\xBDt\xEF\xBF\xBD", "Walk.zvpd", "PathEncodingProblemFor"},
        // A folder that really is named so takes a project.
        {replacementNamed, "Walk.zvpd", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewProjectRules_check(c.location, c.name).alertKey, c.alert) << c.name.size() << " " << c.name;
    // The encoding refusal names the location, whichever text failed.
    EXPECT_EQ(NewProjectRules_check(location, std::string("a\0.zvpd", 7)).argument, location);
    // 1023 bytes in all are accepted as far as length goes (the folder does
    // not exist, so the location check refuses it next).
    EXPECT_EQ(NewProjectRules_check(longLocation, "a.zvpd").alertKey, "AccessDeniedIn");
}

TEST(NewProjectRulesTests, ExistingProjectAsksToReplace)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "Walk.zvpd");
    const NewProjectVerdict verdict = NewProjectRules_check(scratch.Path(), "Walk.zvpd");
    EXPECT_EQ(verdict.alertKey, "");
    EXPECT_TRUE(verdict.askReplace);
    EXPECT_EQ(NewProjectRules_checkReplace(scratch.Path(), "Walk.zvpd").alertKey, "");
}

TEST(NewProjectRulesTests, UnwritableLocationIsRefused)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch / "locked");
    std::filesystem::permissions(scratch / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                                         | std::filesystem::perms::others_read
                                                         | std::filesystem::perms::others_exec);
    const std::string answer = RunUnprivileged([&] {
        const NewProjectVerdict verdict = NewProjectRules_check(scratch / "locked", "Walk.zvpd");
        return verdict.alertKey + "|" + verdict.argument;
    });
    EXPECT_EQ(answer, "AccessDeniedIn|" + scratch / "locked");
}

} // namespace
