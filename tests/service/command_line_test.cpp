#include "service/command_line.h"
#include "support/harness.h"
#include "support/watchdog.h"

#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zavok::service {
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
        QStringList list;
        for (const char* arg : args) {
            list << QString::fromUtf8(arg);
        }
        return parse(list);
    }
    Outcome parse(const QStringList& args) const {
        const QStringList list = QStringList{u"zavok"_s} + args;
        Outcome o;
        QTextStream out(&o.out);
        QTextStream err(&o.err);
        // A file read without care would wait here for ever, for a writer of a FIFO or the end of /dev/zero.
        const test::Watchdog limit("reading the command line and the files it names");
        o.result = parseCommandLine(list, u"1.2.3"_s, surroundings, out, err);
        return o;
    }
    Options options(std::initializer_list<const char*> args) const {
        const Outcome o = parse(args);
        const auto* chosen = std::get_if<Options>(&o.result);
        EXPECT_TRUE(chosen != nullptr && o.err.isEmpty()) << o.err.toStdString();
        return chosen != nullptr ? *chosen : Options{};
    }

    // A file in the temporary directory, with the permissions given.
    QString file(const char* name, const QByteArray& content, QFile::Permissions permissions = kPrivate) const {
        const QString path = dir.filePath(QString::fromUtf8(name));
        test::Harness::put(path, content);
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    }

    static constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner;
    static inline const QByteArray kCertificate =
        "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIUJq4l\nQ2NBIGJ5IHRoZSB0ZXN0\n-----END CERTIFICATE-----\n";
    QTemporaryDir dir;
    Surroundings surroundings{dir.filePath(u"zavok.conf"_s), {}, u"Plant.Room_09z"_s};
};

TEST_F(CommandLine, ChoosesTheSourceWhereTheLogsGoAndTheDaysOfTheHistoryAndItsExport) {
    using enum inputs::InputOptions::Source;
    const struct {
        std::initializer_list<const char*> args;
        inputs::InputOptions input = {};
        bool logsInDataDirectory = false;
        bool headless = false;
        int historyDays = history::kDefaultHistoryDays;
        std::optional<history::HistoryExport> historyCsv = {};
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
        {.args = {"--history-days=1"}, .historyDays = 1},
        {.args = {"--history-days=36500"}, .historyDays = 36500},
        {.args = {"--history-csv"}, .historyCsv = history::HistoryExport{}},
        {.args = {"--history-csv=1"}, .historyCsv = history::HistoryExport{1, {}, {}}},
        {.args = {"--history-csv=3", "--from=2026-12-01", "--to", "2026-12-06"},
         .historyCsv = history::HistoryExport{3, QDate(2026, 12, 1), QDate(2026, 12, 6)}},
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
    const mqtt::MqttOptions fromTheAddress{false,
                                           u"broker.local"_s,
                                           1883,
                                           u"ann"_s,
                                           u"from the environment"_s,
                                           {},
                                           u"plant-room_09z"_s,
                                           u"homeassistant"_s,
                                           false};
    EXPECT_EQ(options({"--mqtt=mqtt://ann@broker.local"}).mqtt, fromTheAddress);
    const QString secret = file("secret", "s3cret\nsecond line\n");
    const QString ca = file("ca.pem", "the plant's own CA\n" + kCertificate, kPrivate | QFile::ReadOther);
    test::Harness::put(surroundings.configFile,
                       "# the broker of the plant room\n[General]\nmqtt = mqtt://10.0.0.2:1884\nsite=az_09-room\n"
                       "mqtt-discovery=off\nmqtt-commands=yes\n");
    // The command line wins over the file, and the password file over the environment.
    EXPECT_EQ(options({"--mqtt=mqtts://broker.local:9999", "--mqtt-password-file", secret.toUtf8().constData(),
                       "--mqtt-ca", ca.toUtf8().constData()})
                  .mqtt,
              (mqtt::MqttOptions{true, u"broker.local"_s, 9999, {}, u"s3cret"_s, ca, u"az_09-room"_s, {}, true}));
    EXPECT_EQ(options({}).mqtt.port, 1884) << "the file alone turns MQTT on";
    // Home Assistant's micro was the micro sign before it was the Greek mu; a power factor may have no unit.
    EXPECT_EQ(options({"--unit1=µg/m³", "--device-class1=pm25", "--device-class2=power_factor", "--unit3=L",
                       "--device-class3=volume_storage"})
                  .mqtt.deviceClasses,
              (std::array<QString, 4>{u"pm25"_s, u"power_factor"_s, u"volume_storage"_s, {}}));
    EXPECT_EQ(options({"--mqtt=mqtts://h"}).mqtt.port, 8883);
    // The client takes an IPv6 host without the brackets that the address needs.
    const mqtt::MqttOptions v6 = options({"--mqtt=mqtts://[fe80::1%25eth0]:8884"}).mqtt;
    EXPECT_EQ(std::pair(v6.host, v6.port), std::pair(u"fe80::1%eth0"_s, 8884));

    // What sets up a run stands in the file as well, so that a service's unit needs no editing.
    test::Harness::put(surroundings.configFile,
                       "input=file:/run/zavok/state\nlogs-in-data-dir=true\nhistory-days=30\n");
    const Options run = options({});
    EXPECT_EQ(run.input, (inputs::InputOptions{inputs::InputOptions::Source::File, u"/run/zavok/state"_s}));
    EXPECT_TRUE(run.logsInDataDirectory);
    EXPECT_EQ(run.historyDays, 30);
    EXPECT_EQ(options({"--input=sim", "--history-days=7"}).historyDays, 7) << "the command line wins";
    test::Harness::put(surroundings.configFile, "logs-in-data-dir=off\n");
    EXPECT_FALSE(options({}).logsInDataDirectory);
}

TEST_F(CommandLine, RefusesWhatCannotBeUsedWithOneLineAndWhereTheHelpIs) {
    const auto noAddress = [](const std::string& url) {
        return "--mqtt: '" + url +
               "' is no broker address; write mqtt://[USER@]HOST[:PORT] or mqtts://[USER@]HOST[:PORT]";
    };
    const auto brokerOnly = [](const std::string& option) {
        return option + " serves an MQTT broker only, and no broker is given (--mqtt)";
    };
    const struct {
        std::initializer_list<const char*> args;
        std::string line;
    } rows[] = {
        {{"--input=bogus"}, "unknown input source 'bogus' (choose auto, joystick, sim, file:PATH or ioport)"},
        {{"--input=file:"}, "--input=file: needs the path of the state file, as in --input=file:/tmp/zavok.txt"},
        {{"--input"}, "--input needs a source, as in --input=sim"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"--fast\r\nzavok: ok"}, "unknown option '--fast\\r\\nzavok: ok'"},
        {{"-platform", "xcb"}, "unknown option '-platform'"},
        {{"phones.zvk"}, "unexpected argument 'phones.zvk'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--input=sim"}, "--input=sim needs a window to drive the simulator, and --headless has none"},
        {{"--mqtt=mqtt://ann:s3cret@broker"},
         "--mqtt: the address holds a password, which every user of this machine could read; give it in "
         "ZAVOK_MQTT_PASSWORD or --mqtt-password-file instead"},
        {{"--mqtt=http://broker"}, noAddress("http://broker")},
        {{"--mqtt=mqtt://broker/topic"}, noAddress("mqtt://broker/topic")},
        {{"--mqtt=mqtt://ann:s3:cr@t@broker/topic"}, noAddress("mqtt://ann:***@broker/topic")},
        {{"--mqtt=mqtt://ann:s3cret@bro ker"}, noAddress("mqtt://ann:***@bro ker")},
        {{"--mqtt=://ann:s3cret@broker/x"}, noAddress("://ann:***@broker/x")},
        {{"--mqtt=mqtt://broker:0"}, "--mqtt: 'mqtt://broker:0' names port 0; a broker's port is 1 to 65535"},
        {{"--mqtt=mqtts://[::1]:00"}, "--mqtt: 'mqtts://[::1]:00' names port 0; a broker's port is 1 to 65535"},
        {{"--mqtt=mqtt://broker", "--site=x\nzavok: forged\x1b[2J"},
         "--site: 'x\\nzavok: forged\\e[2J' may hold only a-z, 0-9, _ and -, as it names this site in every topic"},
        {{"--site=room"}, brokerOnly("--site")},
        {{"--mqtt-ca=ca.pem"}, brokerOnly("--mqtt-ca")},
        {{"--mqtt-password-file", "secret"}, brokerOnly("--mqtt-password-file")},
        {{"--mqtt-discovery=off"}, brokerOnly("--mqtt-discovery")},
        {{"--mqtt-commands"}, brokerOnly("--mqtt-commands")},
        {{"--mqtt=mqtt://broker", "--site=Plant Room"},
         "--site: 'Plant Room' may hold only a-z, 0-9, _ and -, as it names this site in every topic"},
        {{"--mqtt=mqtt://broker", "--mqtt-ca=/no/such.pem"}, "--mqtt-ca serves a TLS broker only, an mqtts:// address"},
        {{"--mqtt=mqtts://broker", "--mqtt-ca=/no/such.pem"}, "--mqtt-ca: no such file '/no/such.pem'"},
        {{"--mqtt=mqtt://broker", "--mqtt-password-file=/no/such"},
         "--mqtt-password-file: cannot read /no/such (No such file or directory)"},
        {{"--mqtt=mqtt://broker", "--mqtt-discovery=ha/#"},
         "--mqtt-discovery: 'ha/#' is no topic prefix (and off turns discovery off)"},
        {{"--mqtt=mqtt://broker", "--device-class1=enum"},
         "--device-class1: 'enum' is a device class of a sensor that shows text, and channel 1 shows a number"},
        {{"--mqtt=mqtt://broker", "--device-class2=gas", "--unit2=m³"},
         "--device-class2: Home Assistant takes a sensor of device class 'gas' only as total or total_increasing, and "
         "channel 2 is a measurement"},
        {{"--mqtt=mqtt://broker", "--device-class4=pressure", "--unit4=°C"},
         "--unit4: '°C' is no unit of Home Assistant's device class 'pressure' (mPa, Pa, hPa, kPa, bar, cbar, mbar, "
         "mmHg, inHg, inH₂O, psi)"},
        {{"--mqtt=mqtt://broker", "--device-class1=battery"},
         "--device-class1: Home Assistant's device class 'battery' wants a unit, and unit1 is not given (one of %)"},
        {{"--mqtt=mqtt://broker", "--unit3=a\tb"},
         "--unit3: 'a\\tb' is no unit; write at most 16 characters, none of them a control character, as in °C or bar"},
        {{"--mqtt=mqtt://broker", "--mqtt-birth-topic=ha/#"},
         "--mqtt-birth-topic: 'ha/#' is no topic to subscribe to; name one topic, without + or #"},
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
        EXPECT_EQ(o.err,
                  u"zavok: %1\nTry 'zavok --help' for more information.\n"_s.arg(QString::fromStdString(row.line)));
    }
    const Outcome unknown = parse({"--mqtt=mqtt://broker", "--device-class2=speedy"});
    EXPECT_TRUE(unknown.result == Result(2) && unknown.problem().contains(u"'speedy' is no device class of Home"_s));
    test::Harness::put(surroundings.configFile, "mqtt=mqtt://broker\nheadless=true\n");
    EXPECT_EQ(
        parse({}).problem(),
        u"zavok: %1, line 2: 'headless=true' is no setting this file can hold (input, logs-in-data-dir, mqtt, "
        "mqtt-ca, mqtt-password-file, site, mqtt-discovery, mqtt-birth-topic, mqtt-commands, unit1, unit2, unit3, "
        "unit4, device-class1, device-class2, device-class3, device-class4, history-days)"_s.arg(
            surroundings.configFile));
    test::Harness::put(surroundings.configFile, "logs-in-data-dir=sometimes\n");
    EXPECT_EQ(parse({}).problem(),
              u"zavok: logs-in-data-dir in %1: 'sometimes' is neither true nor false"_s.arg(surroundings.configFile));
    test::Harness::put(surroundings.configFile, "mqtt=mqtt://broker\nmqtt-commands=maybe\n");
    EXPECT_EQ(parse({}).problem(),
              u"zavok: mqtt-commands in %1: 'maybe' is neither true nor false"_s.arg(surroundings.configFile));
    // A line of 10,000 characters is shown as its first 200.
    test::Harness::put(surroundings.configFile, "mqtt=" + QByteArray(10000, 'x') + '\n');
    EXPECT_EQ(parse({}).problem(), u"zavok: mqtt in %1: '%2...' is no broker address; write mqtt://[USER@]HOST[:PORT] "
                                   "or mqtts://[USER@]HOST[:PORT]"_s.arg(surroundings.configFile, QString(200, u'x')));
}

// Nothing that stands where a file should be makes the start wait: a FIFO, a device, a directory, a file far larger
// than its kind, or a CA file without a certificate is refused at once, saying which file and why.
TEST_F(CommandLine, RefusesAFileThatIsNoRegularFileOfItsKindWithoutWaitingOnIt) {
    const QString fifo = dir.filePath(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = file("big", QByteArray(64 * 1024 + 1, '#'));
    const QString nul = file("nul.conf", QByteArray("mqtt=mqtts://broker\nmqtt-ca=/etc/ssl/ca.pem") + '\0' + ".txt\n");
    const QString notACertificate = file("ca.pem", "-----BEGIN PRIVATE KEY-----\nMIIB\n-----END PRIVATE KEY-----\n");
    const QString tls = u"--mqtt=mqtts://broker"_s;
    const struct {
        QString configFile;
        QStringList args;
        QString line;
    } rows[] = {
        {fifo, {}, u"cannot read %1 (a FIFO, not a regular file)"_s.arg(fifo)},
        {big, {}, u"cannot read %1 (larger than 64 KiB)"_s.arg(big)},
        {nul, {}, u"cannot read %1 (it holds a NUL byte, which no text file does)"_s.arg(nul)},
        {dir.path(), {}, u"cannot read %1 (a directory, not a regular file)"_s.arg(dir.path())},
        {{},
         {tls, u"--mqtt-password-file="_s + fifo},
         u"--mqtt-password-file: cannot read %1 (a FIFO, not a regular file)"_s.arg(fifo)},
        {{},
         {tls, u"--mqtt-password-file=/dev/zero"_s},
         u"--mqtt-password-file: cannot read /dev/zero (a device, not a regular file)"_s},
        {{},
         {tls, u"--mqtt-password-file="_s + big},
         u"--mqtt-password-file: cannot read %1 (larger than 4 KiB)"_s.arg(big)},
        {{}, {tls, u"--mqtt-ca="_s + fifo}, u"--mqtt-ca: cannot read %1 (a FIFO, not a regular file)"_s.arg(fifo)},
        {{}, {tls, u"--mqtt-ca=/dev/zero"_s}, u"--mqtt-ca: cannot read /dev/zero (a device, not a regular file)"_s},
        {{},
         {tls, u"--mqtt-ca="_s + dir.path()},
         u"--mqtt-ca: %1 is a directory; name the file of the CA's certificate (PEM) in it"_s.arg(dir.path())},
        {{},
         {tls, u"--mqtt-ca="_s + notACertificate},
         u"--mqtt-ca: %1 holds no certificate in PEM form (a block from -----BEGIN CERTIFICATE----- to "
         "-----END CERTIFICATE-----)"_s.arg(notACertificate)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line.toStdString());
        surroundings.configFile = row.configFile.isEmpty() ? dir.filePath(u"none.conf"_s) : row.configFile;
        const Outcome o = parse(row.args);
        EXPECT_EQ(o.result, Result(2));
        EXPECT_EQ(o.problem(), u"zavok: "_s + row.line);
    }
}

// What does no harm but wants putting right is said on standard error, a line each, and the start goes on.
TEST_F(CommandLine, WarnsOfAPasswordFileOthersCanReadAndOfBrokerSettingsWithoutABroker) {
    const QString readable = file("readable", "s3cret\n", kPrivate | QFile::ReadGroup);
    const QString writable = file("writable", "s3cret\n", kPrivate | QFile::WriteOther);
    const QString mine = file("mine", "s3cret\n");
    const QString conf = surroundings.configFile;
    const auto brokerOnly = [&conf](const char* name) {
        return u"zavok: %1 in %2 serves an MQTT broker only, and no broker is given (an mqtt= line or --mqtt); it is "
               "ignored\n"_s.arg(QLatin1String(name), conf);
    };
    const auto openTo = [](const QString& path, const char* mode) {
        return u"zavok: --mqtt-password-file: %1 is open to other users of this machine (mode %2); a password should "
               "be readable by its owner alone (chmod 600)\n"_s.arg(path, QLatin1String(mode));
    };
    const struct {
        QByteArray config;
        QString passwordFile;
        QString told;
    } rows[] = {
        {"site=room\nmqtt-commands=on\nmqtt-discovery=off\n",
         {},
         brokerOnly("site") + brokerOnly("mqtt-discovery") + brokerOnly("mqtt-commands")},
        {"mqtt-password-file=/no/such\n", {}, brokerOnly("mqtt-password-file")},
        {"mqtt=mqtt://broker\nsite=room\n", readable, openTo(readable, "0640")},
        {"mqtt=mqtt://broker\n", writable, openTo(writable, "0602")},
        {"mqtt=mqtt://broker\n", mine, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.config.toStdString());
        test::Harness::put(conf, row.config);
        const Outcome o = parse(
            row.passwordFile.isEmpty() ? QStringList() : QStringList{u"--mqtt-password-file="_s + row.passwordFile});
        ASSERT_TRUE(std::holds_alternative<Options>(o.result)) << o.err.toStdString();
        const mqtt::MqttOptions& mqtt = std::get<Options>(o.result).mqtt;
        EXPECT_EQ(mqtt.isOn(), !row.passwordFile.isEmpty());
        EXPECT_EQ(mqtt.password, row.passwordFile.isEmpty() ? QString() : u"s3cret"_s);
        EXPECT_EQ(o.err.toStdString(), row.told.toStdString());
    }
}

} // namespace
} // namespace zavok::service
