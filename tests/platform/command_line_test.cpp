#include "platform/command_line.h"
#include "support/harness.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace zavok::platform {
namespace {

using namespace Qt::StringLiterals;
using Result = std::variant<Options, int>;

struct Outcome {
    Result result;
    QString out;
    QString err;
    QString problem() const { return err.section(u'\n', 0, 0); }
};

class CommandLine : public ::testing::Test {
protected:
    Outcome parse(std::initializer_list<const char*> args) const {
        QStringList list{u"zavok"_s};
        for (const char* arg : args) {
            list << QString::fromUtf8(arg);
        }
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        o.result = parseCommandLine(list, u"1.2.3"_s, surroundings, out, err);
        return o;
    }
    Options options(std::initializer_list<const char*> args) const {
        const Outcome o = parse(args);
        const auto* chosen = std::get_if<Options>(&o.result);
        EXPECT_TRUE(chosen != nullptr && o.err.isEmpty()) << o.err.toStdString();
        return chosen != nullptr ? *chosen : Options{};
    }

    QTemporaryDir dir;
    Surroundings surroundings{dir.filePath(u"zavok.conf"_s), {}, u"Plant.Room 2"_s};
};

TEST_F(CommandLine, ChoosesTheSourceWhereTheLogsGoAndTheDaysOfTheHistoryAndItsExport) {
    using enum InputOptions::Source;
    const struct {
        std::initializer_list<const char*> args;
        InputOptions input = {};
        bool logsInDataDirectory = false;
        bool headless = false;
        int historyDays = Options::kDefaultHistoryDays;
        std::optional<HistoryExport> historyCsv = {};
    } rows[] = {
        {{}},
        {{"--input=joystick"}, {Joystick, {}}},
        {{"--input", "sim"}, {Sim, {}}},
        {{"--input=ioport"}, {IoPort, {}}},
        {{"--input=file:/tmp/state 1.txt"}, {File, u"/tmp/state 1.txt"_s}},
        {{"--input=file:a:b"}, {File, u"a:b"_s}},
        {{"--input=sim", "--input=auto"}},
        {{"--logs-in-data-dir", "--input=sim"}, {Sim, {}}, true},
        {{"--headless", "--input=file:x"}, {File, u"x"_s}, false, true},
        {.args = {"--history-days=30"}, .historyDays = 30},
        {.args = {"--history-csv"}, .historyCsv = HistoryExport{}},
        {.args = {"--history-csv=3", "--from=2026-12-01", "--to", "2026-12-06"},
         .historyCsv = HistoryExport{3, QDate(2026, 12, 1), QDate(2026, 12, 6)}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(options(row.args),
                  (Options{row.input, row.logsInDataDirectory, row.headless, {}, row.historyDays, row.historyCsv}))
            << "row " << &row - std::begin(rows);
    }
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
    test::Harness::put(surroundings.configFile, "not a setting\n"); // --help answers whatever the settings file holds
    const Outcome help = parse({"--help", "--input=bogus"});
    EXPECT_EQ(help.result, Result(0));
    EXPECT_TRUE(help.out.startsWith(u"Usage: zavok [OPTION]...\n"_s));
    for (const char* option : {"--input=SOURCE", "--headless", "--mqtt=URL", "--site=NAME", "--history-csv[=N]"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    }
    EXPECT_EQ(help.err, QString());
    const Outcome version = parse({"--version"});
    EXPECT_EQ(version.result, Result(0));
    EXPECT_EQ(version.out, u"zavok 1.2.3\n"_s);
}

TEST_F(CommandLine, TheBrokerItsSiteAndItsPasswordComeFromTheAddressTheFileAndTheEnvironment) {
    surroundings.mqttPassword = u"from the environment"_s;
    const MqttOptions fromTheAddress{
        false, u"broker.local"_s, 1883, u"ann"_s, u"from the environment"_s, {}, u"plant-room-2"_s, u"homeassistant"_s,
        false};
    EXPECT_EQ(options({"--mqtt=mqtt://ann@broker.local"}).mqtt, fromTheAddress);
    const QString secret = dir.filePath(u"secret"_s);
    const QString ca = dir.filePath(u"ca.pem"_s);
    test::Harness::put(secret, "s3cret\nsecond line\n");
    test::Harness::put(ca, "a certificate");
    test::Harness::put(surroundings.configFile,
                       "# the broker of the plant room\n[General]\nmqtt = mqtt://10.0.0.2:1884\nsite=room_1\n"
                       "mqtt-discovery=off\nmqtt-commands=yes\n");
    // The command line wins over the file, and the password file over the environment.
    EXPECT_EQ(options({"--mqtt=mqtts://broker.local:9999", "--mqtt-password-file", secret.toUtf8().constData(),
                       "--mqtt-ca", ca.toUtf8().constData()})
                  .mqtt,
              (MqttOptions{true, u"broker.local"_s, 9999, {}, u"s3cret"_s, ca, u"room_1"_s, {}, true}));
    EXPECT_EQ(options({}).mqtt.port, 1884) << "the file alone turns MQTT on";
    EXPECT_EQ(options({"--mqtt=mqtts://h"}).mqtt.port, 8883);
}

TEST_F(CommandLine, RefusesWhatCannotBeUsedWithOneLineAndTheUsage) {
    const struct {
        std::initializer_list<const char*> args;
        const char* line;
    } rows[] = {
        {{"--input=bogus"}, "unknown input source 'bogus' (choose auto, joystick, sim, file:PATH or ioport)"},
        {{"--input=file:"}, "--input=file: needs the path of the state file, as in --input=file:/tmp/zavok.txt"},
        {{"--input"}, "--input needs a source, as in --input=sim"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"-platform", "xcb"}, "unknown option '-platform'"},
        {{"phones.zvk"}, "unexpected argument 'phones.zvk'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--input=sim"}, "--input=sim needs a window to drive the simulator, and --headless has none"},
        {{"--mqtt=mqtt://ann:s3cret@broker"},
         "--mqtt: the address holds a password, which every user of this machine could read; give it in "
         "ZAVOK_MQTT_PASSWORD or --mqtt-password-file instead"},
        {{"--mqtt=http://broker"},
         "--mqtt: 'http://broker' is no broker address; write mqtt://[USER@]HOST[:PORT] or "
         "mqtts://[USER@]HOST[:PORT]"},
        {{"--mqtt=mqtt://broker/topic"},
         "--mqtt: 'mqtt://broker/topic' is no broker address; write mqtt://[USER@]HOST[:PORT] or "
         "mqtts://[USER@]HOST[:PORT]"},
        {{"--mqtt=mqtt://broker", "--site=Plant Room"},
         "--site: 'Plant Room' may hold only a-z, 0-9, _ and -, as it names this site in every topic"},
        {{"--mqtt=mqtt://broker", "--mqtt-ca=/no/such.pem"}, "--mqtt-ca serves a TLS broker only, an mqtts:// address"},
        {{"--mqtt=mqtts://broker", "--mqtt-ca=/no/such.pem"}, "--mqtt-ca: no such file '/no/such.pem'"},
        {{"--mqtt=mqtt://broker", "--mqtt-password-file=/no/such"},
         "--mqtt-password-file: cannot read /no/such (No such file or directory)"},
        {{"--mqtt=mqtt://broker", "--mqtt-discovery=ha/#"},
         "--mqtt-discovery: 'ha/#' is no topic prefix (and off turns discovery off)"},
        {{"--history-days=0"}, "--history-days: '0' is no number of days from 1 to 36500"},
        {{"--history-csv=5"}, "--history-csv=5: the channel is 1, 2, 3 or 4"},
        {{"--from=2026-12-01"}, "--from chooses the days of --history-csv, which is not given"},
        {{"--history-csv", "--to=2026-02-30"}, "--to: '2026-02-30' is no day; write YYYY-MM-DD"},
        {{"--history-csv", "--from=2026-12-02", "--to=2026-12-01"}, "--from is after --to"},
    };
    for (const auto& row : rows) {
        const Outcome o = parse(row.args);
        EXPECT_EQ(o.result, Result(2)) << row.line;
        EXPECT_EQ(o.out, QString());
        EXPECT_EQ(o.problem(), u"zavok: "_s + QString::fromUtf8(row.line));
        EXPECT_TRUE(o.err.section(u'\n', 1, 1).startsWith(u"Usage: zavok "_s)) << row.line;
    }
    test::Harness::put(surroundings.configFile, "mqtt=mqtt://broker\nhistory-days=3\n");
    EXPECT_EQ(parse({}).problem(),
              u"zavok: %1, line 2: 'history-days=3' is no setting this file can hold (mqtt, mqtt-ca, "
              "mqtt-password-file, site, mqtt-discovery, mqtt-commands)"_s.arg(surroundings.configFile));
    test::Harness::put(surroundings.configFile, "mqtt=mqtt://broker\nmqtt-commands=maybe\n");
    EXPECT_EQ(parse({}).problem(),
              u"zavok: mqtt-commands in %1: 'maybe' is neither true nor false"_s.arg(surroundings.configFile));
}

} // namespace
} // namespace zavok::platform
