/*
 * Checks how stored logs are grouped into the navigator's tree and which of them a kind's folder
 * lists. Tests add header rows, build a LogTree from the database and compare either the paths of
 * its leaves or the image key and number of each listed log. Tree and list are made anew at each
 * call, so an UPDATE between two calls can turn the same rows into another kind. Expected numbers
 * rely on rows being numbered from 1 in the order they are added.
 */
#include "navigator/log_list.h"

#include "support/log_rows.h"

namespace kt410 {
namespace {

using enum LogKind;
using testing::ElementsAre;

struct Navigator : testing::Test, Workspace {
    Database db = database();

    QStringList leaves(const TreeOptions& options)
    {
        QStringList paths;
        const LogTree tree(db, options);
        for (const LogNode* node : tree.nodes()) {
            if (node->children.empty())
                paths += node->path().join(u'>');
        }
        return paths;
    }

    /// Of the only folder of the only month, each line with its image and key.
    QStringList listedLogs(bool withSampledAlarmTrends = false)
    {
        // The last node is the kind's folder only while the database holds one kind in one month;
        // with more, the others would go unlisted.
        const LogTree tree(db, {});
        QStringList lines;
        for (const LogListItem& item : listLogs(db, *tree.nodes().back(), withSampledAlarmTrends).items)
            lines += item.imageKey + u' ' + QString::number(item.log.SeqNo);
        return lines;
    }
};

TEST_F(Navigator, TheTreeHasTheChosenLevelsUnderEachModel)
{
    // With no logs at all, the model stands alone as a leaf.
    EXPECT_THAT(leaves({}), ElementsAre("KT-410"));

    addHeaderRow(db, SnapShot, {{"Model", "Z\\9"}});
    // A log without a model gets no leaf, and does not bring KT-410 back either.
    addHeaderRow(db, SnapShot, {{"Model", {}}});
    const std::pair<TreeOptions, QString> cases[] = {{{{false, false, false}}, ""},
                                                     {{{true, false, true}}, "S1>U1>"},
                                                     {{{false, true, false}}, "T1>"},
                                                     {{{true, true, true}}, "S1>T1>U1>"}};
    for (const auto& [options, levels] : cases)
        EXPECT_THAT(leaves(options), ElementsAre("Z\\9>" + levels + "03/24>Normal Op Snap Log"));
}

TEST_F(Navigator, KindFoldersHaveTheirOwnOrderAndSomeNeedTheSwitch)
{
    // Added from the highest kind down, so the expected order can come neither from the order of
    // storing nor from the kind's number.
    for (int kind = 15; kind >= 0; --kind)
        addHeaderRow(db, LogKind(kind));
    // This folder holds nothing but power events, which are hidden without the switch. It still
    // appears, as a leaf with no kind below it.
    addHeaderRow(db, PowerEvents, {{"FolderID", "-----"}});

    EXPECT_THAT(leaves({}).replaceInStrings("KT-410>03/24>", ""),
                ElementsAre("KT-410>-----", "Interval Trend", "BarHole", "BumpTest", "Normal Op Snap Log",
                            "Leak Check Snap Log", "Alarm Trend", "Calibration History", "Alarm Events",
                            "Trouble Events", "Sensor Change History"));
    // The first nine leaves are skipped. Power events and setting changes take their places
    // between trouble events and sensor history, not at the end.
    EXPECT_THAT(leaves({.dumpListMode = true}).mid(9).replaceInStrings("KT-410>03/24>", ""),
                ElementsAre("Trouble Events", "Power Events", "Change Settings", "Sensor Change History"));
}

TEST_F(Navigator, EveryLogIsUnderExactlyTheNodeThatShowsItsIds)
{
    // "AB" with "C" and "A" with "BC" read alike when joined and must stay apart. Spaces around an
    // id do not count, so rows 2 and 3 share a node. The quote and the percent sign must match
    // only themselves. Null, empty, blank and a stored row of dashes all fall under the dashed
    // node, as 5, 6 and 7.
    const std::pair<SqlValue, SqlValue> ids[] = {{"AB", "C"}, {"A", "BC"}, {" A ", "BC "},         {"O'NEIL", "%"},
                                                 {{}, {}},    {"", "   "}, {QString(20, u'-'), ""}};
    for (const auto& [serial, station] : ids)
        addHeaderRow(db, TroubleEvents, {{"SerialNo", serial}, {"StationID", station}, {"FolderID", {}}});

    const LogTree tree(db, {{true, true, false}});
    QStringList found;
    for (const LogNode* node : tree.nodes()) {
        if (node->level != NodeLevel::Kind)
            continue;
        // Finding the same node again by its path proves that no two kind folders share one.
        EXPECT_EQ(tree.find(node->path()), node);
        found += node->path().mid(1, 3).join(u'>');
        for (const LogListItem& item : listLogs(db, *node, false).items)
            found.last() += u' ' + QString::number(item.log.SeqNo);
    }
    EXPECT_THAT(found,
                ElementsAre("-------------------->---------------->* 5 6 7", "A>BC>* 2 3", "AB>C>* 1", "O'NEIL>%>* 4"));
}

TEST_F(Navigator, SamplingDecidesATrendsImageAndWhetherItIsListed)
{
    for (const int sampling : {0, 1, 2, 3})
        addHeaderRow(db, IntervalTrend, {{"Sampling", sampling}});
    // Sampling picks the image, and the fourth log, with 3, is left out.
    EXPECT_THAT(listedLogs(), ElementsAre("Interval0 1", "Interval1 2", "Interval2 3"));

    db.execute("UPDATE Log_head SET Types = ?", {AlarmTrend});
    // As alarm trends, the same rows lose the third log, with sampling 2, and keep the one with 3.
    // Asked for, the third is listed with an interval trend's image.
    EXPECT_THAT(listedLogs(), ElementsAre("Alarm0 1", "Alarm0 2", "Alarm0 4"));
    EXPECT_EQ(listedLogs(true).at(2), "Interval0 3");
}

TEST_F(Navigator, SnapshotsAreListedInRunsAsStoredAndLeakChecksByDate)
{
    const std::pair<const char*, const char*> logs[] = {
        {"U1", "2024-03-04"}, {"U1", "2024-03-01"}, {"U2", "2024-03-03"}, {"U1", "2024-03-02"}};
    for (const auto& [user, date] : logs)
        addHeaderRow(db, SnapShot, {{"UserID", user}, {"Dates", date}});
    // Neighbours with the same user form a run, listed by its first log: 1 and 2 give 1. Log 4 has
    // the same user but comes after 3, so it starts a new run.
    EXPECT_THAT(listedLogs(), ElementsAre("SnapShot 1", "SnapShot 3", "SnapShot 4"));

    db.execute("UPDATE Log_head SET Types = ?", {LeakCheck});
    // By date the order is 2, 4, 3, 1. Now 2 and 4 are neighbours with the same user and 4
    // disappears behind 2, so runs are formed after sorting.
    EXPECT_THAT(listedLogs(), ElementsAre("Leak 2", "Leak 3", "Leak 1"));
}

} // namespace
} // namespace kt410
