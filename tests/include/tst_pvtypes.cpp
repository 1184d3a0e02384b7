// The monitor client's shared types: the interface dispatches to what a window overrides and
// leaves the rest as no-ops, and the notification record and the enums keep the layout and the
// values the monitor logic passes.

#include "pvtypes.h"

#include <QTest>

#include <cstddef>
#include <type_traits>

namespace {

// Overrides only setTab, as the console's preview window does.
class TabOnlyWindow : public IChild
{
public:
    void setTab(PV::TabType tab) override { tabs.append(int(tab)); }
    QList<int> tabs;
};

// Overrides every call and notes the order they came in.
class FullWindow : public IChild
{
public:
    void preSetTab() override { calls.append(QStringLiteral("preSetTab")); }
    void preSetState() override { calls.append(QStringLiteral("preSetState")); }
    void setTab(PV::TabType tab) override { calls.append(QStringLiteral("setTab %1").arg(tab)); }
    void setState(PV::StateType state) override
    {
        calls.append(QStringLiteral("setState %1").arg(state));
    }
    QStringList calls;
};

} // namespace

static_assert(std::has_virtual_destructor_v<IChild>);
static_assert(std::is_same_v<std::underlying_type_t<PV::TabType>, int>);
static_assert(std::is_same_v<std::underlying_type_t<PV::StateType>, int>);
static_assert(std::is_same_v<std::underlying_type_t<PV::ModeType>, int>);
static_assert(PV::TabLive == 1);
static_assert(offsetof(PV::_NOTIFY_PARAM, code) == 0);
static_assert(offsetof(PV::_NOTIFY_PARAM, data) == alignof(void *));
static_assert(sizeof(PV::_NOTIFY_PARAM) == 2 * alignof(void *));

class TestPvTypes : public QObject
{
    Q_OBJECT

private slots:
    void callsReachTheOverride();
    void defaultsDoNothing();
    void unnamedValuesPassUnchanged();
};

void TestPvTypes::callsReachTheOverride()
{
    FullWindow window;
    IChild &child = window;
    child.preSetTab();
    child.setTab(PV::TabLive);
    child.preSetState();
    child.setState(PV::StateType(3));
    QCOMPARE(window.calls, QStringList({ "preSetTab", "setTab 1", "preSetState", "setState 3" }));
}

void TestPvTypes::defaultsDoNothing()
{
    TabOnlyWindow window;
    IChild &child = window;
    child.preSetTab();
    child.preSetState();
    child.setState(PV::StateNone);
    child.setTab(PV::TabLive);
    QCOMPARE(window.tabs, QList<int>({ 1 }));
}

void TestPvTypes::unnamedValuesPassUnchanged()
{
    TabOnlyWindow window;
    static_cast<IChild &>(window).setTab(PV::TabType(7));
    QCOMPARE(window.tabs, QList<int>({ 7 }));

    int marker = 0;
    const PV::_NOTIFY_PARAM note { 12, &marker };
    QCOMPARE(note.code, 12);
    QCOMPARE(note.data, static_cast<void *>(&marker));
    QCOMPARE(int(PV::ModeType(2)), 2);
}

QTEST_APPLESS_MAIN(TestPvTypes)
#include "tst_pvtypes.moc"
