// The progress counter and the pacing of a build.

#include "tools/dictbuild/progressCounter.h"
#include "tools/dictbuild/tests/test_support.h"

#include <QLabel>

namespace {

// Fixture that wires the counter to a label and to two recording callbacks. The first callback
// counts event pumps and the second keeps each wait it is asked for, so pacing is checked without
// an event loop or a real delay.
struct CounterFixture {
    QLabel label;
    int pumps = 0;
    std::vector<std::chrono::milliseconds> waits;
    ProgressCounter counter{label, [this] { ++pumps; }, [this](std::chrono::milliseconds d) { waits.push_back(d); }};
};

TEST(ProgressCounter, AStepCountsProcessesEventsAndWaits)
{
    CounterFixture f;
    f.counter.step();
    EXPECT_EQ(f.label.text(), QStringLiteral("1")) << "an empty label counts as 0";
    f.label.setText(QStringLiteral("41"));
    // From "41", two more steps give "43". Together with the first step that makes three steps in
    // all, and each step adds one pump and one 100 ms wait.
    f.counter.steps(2);
    EXPECT_EQ(f.label.text(), QStringLiteral("43"));
    EXPECT_EQ(f.pumps, 3);
    EXPECT_EQ(f.waits, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(100)));
    // Zero and negative counts leave the label as it was.
    f.counter.steps(0);
    f.counter.steps(-4);
    EXPECT_EQ(f.label.text(), QStringLiteral("43"));
}

TEST(ProgressCounter, BuildPhasesCountTheStepUnitLessOne)
{
    struct Case {
        const char *name;
        std::optional<int32_t> unit;
        bool dupChecking;
        const char *count;  // after the two phases of one build
    };
    const Case cases[] = {
        {"unit not set yet", std::nullopt, false, "0"},
        {"unit 1", 1, false, "0"},
        {"unit 3: two steps a phase", 3, false, "4"},
        {"a duplicate check counts nothing", 3, true, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CounterFixture f;
        f.label.setText(QStringLiteral("0"));
        f.counter.gvarCountStep = c.unit;
        f.counter.gblnDupChecking = c.dupChecking;
        // With unit 3, each phase adds 3 - 1 = 2, so two phases give 4. Unit 1 adds 0, and an
        // unset unit or a duplicate check adds nothing.
        f.counter.countPhase();
        f.counter.countPhase();
        EXPECT_EQ(f.label.text(), QString::fromLatin1(c.count));
    }
}

}  // namespace
