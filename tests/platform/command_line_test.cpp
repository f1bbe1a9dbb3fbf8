#include "platform/command_line.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace zavok::platform {
namespace {

using Result = std::variant<Options, int>;

struct Outcome {
    Result result;
    QString out;
    QString err;
    // The first line of standard error, which says what was wrong.
    QString problem() const { return err.section(u'\n', 0, 0); }
};

class CommandLine : public ::testing::Test {
protected:
    CommandLine() { surroundings = {dir.filePath(QStringLiteral("zavok.conf")), {}, QStringLiteral("Plant.Room 2")}; }

    Outcome parse(std::initializer_list<const char*> args) const {
        QStringList list{QStringLiteral("zavok")};
        for (const char* arg : args) {
            list << QString::fromUtf8(arg);
        }
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        o.result = parseCommandLine(list, QStringLiteral("1.2.3"), surroundings, out, err);
        return o;
    }
    Options options(std::initializer_list<const char*> args) const {
        const Outcome o = parse(args);
        EXPECT_EQ(o.err, QString());
        return std::holds_alternative<Options>(o.result) ? std::get<Options>(o.result) : Options{};
    }
    QString write(const char* name, const QByteArray& content) const {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir dir;
    Surroundings surroundings;
};

TEST_F(CommandLine, ChoosesEachSourceAndWhereTheLogsGo) {
    using enum InputOptions::Source;
    const struct {
        std::initializer_list<const char*> args;
        InputOptions input;
        bool logsInDataDirectory = false;
    } rows[] = {
        {{}, {Auto, {}}},
        {{"--input=joystick"}, {Joystick, {}}},
        {{"--input", "sim"}, {Sim, {}}},
        {{"--input=ioport"}, {IoPort, {}}},
        {{"--input=file:/tmp/state 1.txt"}, {File, QStringLiteral("/tmp/state 1.txt")}},
        {{"--input=file:a:b"}, {File, QStringLiteral("a:b")}},
        {{"--input=sim", "--input=auto"}, {Auto, {}}},
        {{"--logs-in-data-dir", "--input=sim"}, {Sim, {}}, true},
    };
    for (const auto& row : rows) {
        const Options o = options(row.args);
        EXPECT_EQ(o.input, row.input) << row.input.path.toStdString();
        EXPECT_EQ(o.logsInDataDirectory, row.logsInDataDirectory);
        EXPECT_FALSE(o.headless);
        EXPECT_FALSE(o.mqtt.isOn());
        EXPECT_EQ(o.historyDays, 400);
        EXPECT_FALSE(o.historyCsv);
    }
    EXPECT_TRUE(options({"--headless", "--input=file:x"}).headless);
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutputAndSucceed) {
    write("zavok.conf", "not a setting\n"); // --help answers whatever the settings file holds
    const Outcome help = parse({"--help", "--input=bogus"});
    EXPECT_EQ(help.result, Result(0));
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: zavok [OPTION]...\n")));
    for (const char* option : {"--input=SOURCE", "--headless", "--mqtt=URL", "--site=NAME", "--history-csv[=N]"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    }
    EXPECT_EQ(help.err, QString());
    const Outcome version = parse({"--version"});
    EXPECT_EQ(version.result, Result(0));
    EXPECT_EQ(version.out, QStringLiteral("zavok 1.2.3\n"));
}

TEST_F(CommandLine, TheBrokerItsSiteAndItsPasswordComeFromTheAddressTheFileAndTheEnvironment) {
    surroundings.mqttPassword = QStringLiteral("from the environment");
    MqttOptions mqtt = options({"--mqtt=mqtt://ann@broker.local"}).mqtt;
    EXPECT_EQ(mqtt, (MqttOptions{.tls = false,
                                 .host = QStringLiteral("broker.local"),
                                 .port = 1883,
                                 .user = QStringLiteral("ann"),
                                 .password = QStringLiteral("from the environment"),
                                 .caFile = {},
                                 .site = QStringLiteral("plant-room-2"),
                                 .discoveryPrefix = QStringLiteral("homeassistant"),
                                 .commands = false}));

    const QString secret = write("secret", "s3cret\nsecond line\n");
    const QString ca = write("ca.pem", "a certificate");
    write("zavok.conf", "# the broker of the plant room\n[General]\nmqtt = mqtt://10.0.0.2:1884\nsite=room_1\n"
                        "mqtt-discovery=off\nmqtt-commands=yes\n");
    mqtt = options({"--mqtt=mqtts://broker.local:9999", "--mqtt-password-file", secret.toUtf8().constData(),
                    "--mqtt-ca", ca.toUtf8().constData()})
               .mqtt;
    EXPECT_TRUE(mqtt.tls);
    EXPECT_EQ(mqtt.host, QStringLiteral("broker.local")) << "the command line wins";
    EXPECT_EQ(mqtt.port, 9999);
    EXPECT_EQ(mqtt.password, QStringLiteral("s3cret")) << "the file wins over the environment";
    EXPECT_EQ(mqtt.caFile, ca);
    EXPECT_EQ(mqtt.site, QStringLiteral("room_1"));
    EXPECT_EQ(mqtt.discoveryPrefix, QString());
    EXPECT_TRUE(mqtt.commands);
    EXPECT_EQ(options({}).mqtt.port, 1884) << "the file alone turns MQTT on";
    EXPECT_EQ(options({"--mqtt=mqtts://h"}).mqtt.port, 8883);
}

TEST_F(CommandLine, HistoryExportChoosesAChannelAndItsDays) {
    EXPECT_EQ(options({"--history-days=30"}).historyDays, 30);
    EXPECT_EQ(options({"--history-csv"}).historyCsv, HistoryExport{});
    EXPECT_EQ(options({"--history-csv=3", "--from=2026-12-01", "--to", "2026-12-06"}).historyCsv,
              (HistoryExport{3, QDate(2026, 12, 1), QDate(2026, 12, 6)}));
}

TEST_F(CommandLine, RefusesWhatCannotBeUsedWithOneLineAndTheUsage) {
    const QString secret = write("secret", "x");
    const struct {
        std::initializer_list<const char*> args;
        const char* line;
    } rows[] = {
        {{"--input=bogus"}, "zavok: unknown input source 'bogus' (choose auto, joystick, sim, file:PATH or ioport)"},
        {{"--input=file:"}, "zavok: --input=file: needs the path of the state file, as in --input=file:/tmp/zavok.txt"},
        {{"--input"}, "zavok: --input needs a source, as in --input=sim"},
        {{"--fast"}, "zavok: unknown option '--fast'"},
        {{"-platform", "xcb"}, "zavok: unknown option '-platform'"},
        {{"phones.zvk"}, "zavok: unexpected argument 'phones.zvk'"},
        {{"--headless=yes"}, "zavok: --headless takes no value"},
        {{"--headless", "--input=sim"},
         "zavok: --input=sim needs a window to drive the simulator, and --headless has none"},
        {{"--mqtt=mqtt://ann:s3cret@broker"},
         "zavok: --mqtt: the address holds a password, which every user of this machine could read; give it in "
         "ZAVOK_MQTT_PASSWORD or --mqtt-password-file instead"},
        {{"--mqtt=http://broker"},
         "zavok: --mqtt: 'http://broker' is no broker address; write mqtt://[USER@]HOST[:PORT] or "
         "mqtts://[USER@]HOST[:PORT]"},
        {{"--mqtt=mqtt://broker/topic"},
         "zavok: --mqtt: 'mqtt://broker/topic' is no broker address; write mqtt://[USER@]HOST[:PORT] or "
         "mqtts://[USER@]HOST[:PORT]"},
        {{"--mqtt=mqtt://broker", "--site=Plant Room"},
         "zavok: --site: 'Plant Room' may hold only a-z, 0-9, _ and -, as it names this site in every topic"},
        {{"--mqtt=mqtt://broker", "--mqtt-ca=/no/such.pem"},
         "zavok: --mqtt-ca serves a TLS broker only, an mqtts:// address"},
        {{"--mqtt=mqtts://broker", "--mqtt-ca=/no/such.pem"}, "zavok: --mqtt-ca: no such file '/no/such.pem'"},
        {{"--mqtt=mqtt://broker", "--mqtt-password-file=/no/such"},
         "zavok: --mqtt-password-file: cannot read /no/such (No such file or directory)"},
        {{"--mqtt=mqtt://broker", "--mqtt-discovery=ha/#"},
         "zavok: --mqtt-discovery: 'ha/#' is no topic prefix (and off turns discovery off)"},
        {{"--history-days=0"}, "zavok: --history-days: '0' is no number of days from 1 to 36500"},
        {{"--history-csv=5"}, "zavok: --history-csv=5: the channel is 1, 2, 3 or 4"},
        {{"--from=2026-12-01"}, "zavok: --from chooses the days of --history-csv, which is not given"},
        {{"--history-csv", "--to=2026-02-30"}, "zavok: --to: '2026-02-30' is no day; write YYYY-MM-DD"},
        {{"--history-csv", "--from=2026-12-02", "--to=2026-12-01"}, "zavok: --from is after --to"},
    };
    for (const auto& row : rows) {
        const Outcome o = parse(row.args);
        EXPECT_EQ(o.result, Result(2)) << row.line;
        EXPECT_EQ(o.out, QString());
        EXPECT_EQ(o.problem(), QString::fromUtf8(row.line));
        EXPECT_TRUE(o.err.section(u'\n', 1, 1).startsWith(QStringLiteral("Usage: zavok "))) << row.line;
    }
    write("zavok.conf", "mqtt=mqtt://broker\nhistory-days=3\n");
    EXPECT_EQ(parse({}).problem(),
              QStringLiteral("zavok: %1, line 2: 'history-days=3' is no setting this file can hold "
                             "(mqtt, mqtt-ca, mqtt-password-file, site, mqtt-discovery, "
                             "mqtt-commands)")
                  .arg(surroundings.configFile));
    write("zavok.conf", "mqtt=mqtt://broker\nmqtt-commands=maybe\n");
    EXPECT_EQ(
        parse({}).problem(),
        QStringLiteral("zavok: mqtt-commands in %1: 'maybe' is neither true nor false").arg(surroundings.configFile));
}

} // namespace
} // namespace zavok::platform
