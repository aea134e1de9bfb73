// The formats' rows: each row's fields agree, so that a new format given
// half a row fails here, not in a user's run.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "output/formats.hpp"

namespace pe {
namespace {

TEST(FormatTable, EveryRowHoldsWhatItsUsesNeed)
{
    std::set<std::string> names;
    for (const FormatRow& row : FormatTable()) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "two formats named " << name;
        EXPECT_EQ(FormatOfName(name), row.format);
        // What the service serves has its content type, its download's name
        // and, for the night, a writer of the night.
        if (row.served != NotServed) {
            EXPECT_FALSE(row.contentType.empty());
            EXPECT_FALSE(row.fileSuffix.empty());
        }
        EXPECT_TRUE(!(row.served & ServedForTonight) || row.night != nullptr);
        // A table's format besides the classic lines has its row writer;
        // the options it takes are a writer's.
        EXPECT_TRUE(!row.option || row.format == OutputFormat::Classic || row.make != nullptr);
        EXPECT_TRUE(!(row.layouts || row.width || row.streamsByDate) || row.make != nullptr);
    }
    EXPECT_FALSE(FormatOfName("no-such-format"));
}

TEST(FormatTable, AFormatWithoutARowWriterIsNotMadeOne)
{
    std::ostringstream out;
    EXPECT_THROW(MakeFormatWriter(OutputFormat::Classic, out, {}), std::logic_error);
    EXPECT_THROW(MakeFormatWriter(OutputFormat::Svg, out, {}), std::logic_error);
    EXPECT_NE(MakeFormatWriter(OutputFormat::Csv, out, {}), nullptr);
}

TEST(FormatTable, ListsNamesAsASentence)
{
    EXPECT_EQ(FormatNames([](const FormatRow& row) { return row.width; }), "table");
    EXPECT_EQ(FormatNames([](const FormatRow& row) { return row.format == OutputFormat::Csv ||
                                                            row.format == OutputFormat::Table ||
                                                            row.format == OutputFormat::Ics; },
                          OutputFormat::Ics),
              "ics, table or csv");
}

}  // namespace
}  // namespace pe
