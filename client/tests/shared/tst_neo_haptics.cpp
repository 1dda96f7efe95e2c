/*
 * Tests the NeoHaptics rate limit and preference check through a Rig that injects the preference,
 * a movable clock and a recorder in place of the platform call. Selection feedback is limited to
 * one per 80 ms, counted from the last call that was not limited, whether or not that call fired;
 * light, medium and heavy impacts are never limited. The last test wires the real holder to a
 * preference store in a temporary folder and counts Haptic log lines as the vibration setting
 * flips.
 */
#include "core/core_providers.h"
#include "features/settings/application/settings_notifier.h"
#include "shared/widgets/neo_haptics.h"

#include "support/log_capture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tandrel;
using namespace std::chrono;
using namespace Qt::StringLiterals;

using Micros = QList<qint64>;
using Flags = QList<bool>;
using Kinds = QList<NeoHapticKind>;

namespace {

// Haptics on a clock the test moves, recording what reaches the platform.
struct Rig {
    // Starts at the clock's epoch; each test sets it before every call.
    steady_clock::time_point now {};
    bool enabled = true;
    Kinds performed;
    // The lambdas capture this and read the fields at call time, so changes to enabled or now take
    // effect on the next call; copying or moving a Rig would leave them pointing at the old
    // object.
    NeoHaptics haptics {[this] { return enabled; }, [this] { return now; },
                        [this](NeoHapticKind kind) { performed.append(kind); }};
};

} // namespace

class TestNeoHaptics : public QObject {
    Q_OBJECT

private slots:
    void selectionIsLimitedToOnePer80Ms_data()
    {
        QTest::addColumn<Micros>("calls"); // µs after the first call
        QTest::addColumn<Flags>("enabled"); // the preference at each call
        QTest::addColumn<Micros>("fired");
        // 50 ms and 79.999 ms fall inside the window and 80 ms is the first instant outside, so a
        // tap fires once at least 80 ms have passed.
        QTest::newRow("50 ms apart fires once") << Micros {0, 50'000} << Flags {true, true} << Micros {0};
        QTest::newRow("80 ms apart fires twice") << Micros {0, 80'000} << Flags {true, true} << Micros {0, 80'000};
        QTest::newRow("79.999 ms apart fires once") << Micros {0, 79'999} << Flags {true, true} << Micros {0};
        QTest::newRow("a limited tap does not move the window")
            << Micros {0, 70'000, 140'000} << Flags {true, true, true} << Micros {0, 140'000};
        // Taps at 40 and 120 ms come 40 ms after a tap that fired and are dropped, so only 0, 80
        // and 160 fire.
        QTest::newRow("steady ticks of 40 ms fire every other one")
            << Micros {0, 40'000, 80'000, 120'000, 160'000} << Flags {true, true, true, true, true}
            << Micros {0, 80'000, 160'000};
        QTest::newRow("disabled, neither fires") << Micros {0, 50'000} << Flags {false, false} << Micros {};
        // The disabled tap at 0 still opens a window, so the enabled tap at 50 ms is limited; at
        // 80 ms it fires.
        QTest::newRow("a tap while disabled still starts the window")
            << Micros {0, 50'000} << Flags {false, true} << Micros {};
        QTest::newRow("after the window of a disabled tap") << Micros {0, 80'000} << Flags {false, true}
                                                            << Micros {80'000};
    }

    void selectionIsLimitedToOnePer80Ms()
    {
        QFETCH(Micros, calls);
        QFETCH(Flags, enabled);
        QFETCH(Micros, fired);
        Rig rig;
        // Call times are offsets from one real steady_clock reading, so only their differences
        // matter.
        const steady_clock::time_point start = steady_clock::now();
        Micros seen;
        for (qsizetype i = 0; i < calls.size(); ++i) {
            rig.now = start + microseconds(calls.at(i));
            rig.enabled = enabled.at(i);
            // A call counts as fired when it added an entry to performed.
            const qsizetype before = rig.performed.size();
            rig.haptics.selection();
            if (rig.performed.size() > before)
                seen.append(calls.at(i));
        }
        QCOMPARE(seen, fired);
        QVERIFY(std::all_of(rig.performed.begin(), rig.performed.end(),
                            [](NeoHapticKind kind) { return kind == NeoHapticKind::selection; }));
    }

    void impactsAreNeverLimited()
    {
        Rig rig;
        rig.haptics.light();
        rig.haptics.medium();
        rig.haptics.heavy();
        // This selection fires because it is the first selection call in the Rig.
        rig.haptics.selection();
        rig.haptics.heavy();
        rig.haptics.heavy();
        QCOMPARE(rig.performed, (Kinds {NeoHapticKind::light, NeoHapticKind::medium, NeoHapticKind::heavy,
                                        NeoHapticKind::selection, NeoHapticKind::heavy, NeoHapticKind::heavy}));
    }

    void impactsFollowThePreferenceAtEachCall()
    {
        Rig rig;
        rig.enabled = false;
        rig.haptics.light();
        rig.haptics.medium();
        rig.haptics.heavy();
        QVERIFY(rig.performed.isEmpty());
        rig.enabled = true;
        rig.haptics.medium();
        QCOMPARE(rig.performed, Kinds {NeoHapticKind::medium});
    }

    void holderFollowsTheVibrationPreference()
    {
        QTemporaryDir folder;
        // Only the preference store is overridden, backed by a temporary folder that is removed
        // when the test ends.
        state::Container container({sharedPreferencesProvider.overrideWithValue(PreferenceStore::open(folder.path()))});
        const std::shared_ptr<NeoHaptics> haptics = neoHapticsOf(container);
        // neoHapticsOf and the provider are expected to give the same shared instance.
        QCOMPARE(container.read(neoHapticsProvider), haptics);
        testing::LogCapture log;
        haptics->heavy();
        container.notifier(settingsProvider)->setVibrationEnabled(false);
        haptics->heavy();
        container.notifier(settingsProvider)->setVibrationEnabled(true);
        haptics->medium();
        // Two lines, from the first heavy and the final medium; the heavy made while vibration is
        // off is expected to log nothing.
        QCOMPARE(log.linesStartingWith(u"Haptic"_s).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestNeoHaptics)
#include "tst_neo_haptics.moc"
