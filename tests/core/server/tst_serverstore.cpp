// The server store against a real PostgreSQL cluster, beyond the stores' common contract (tst_store): two clerks on
// one employee, exact bytes, a folder moved in and out, a connection lost during a save, and the schema's versions.

#include "SyscallFault.h"
#include "TestServer.h"
#include "VardelDataRun.h"

#include "core/history/RecordHistory.h"
#include "core/record/RecordIdentity.h"
#include "core/server/ServerSchema.h"
#include "core/server/ServerStore.h"
#include "core/users/UserList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

PersonnelRecord employee(const QString& last, const QString& first, double created) {
    PersonnelRecord r;
    r.RecordCreated = created;
    r.LastModified = created;
    r.LastName = last;
    r.FirstName = first;
    return r;
}

ChangeEvent eventBy(const QString& user, const QString& event, const PersonnelRecord& record) {
    return {QDateTime(QDate(2026, 12, 7), QTime(15, 4)),
            user,
            QStringLiteral("Supervisor"),
            event,
            ListedName(record),
            StampIdentity(record.RecordCreated),
            QString(),
            QString(),
            QString()};
}

// Takes away the store's connection, as a server restart or a network failure would.
void cutConnection(const QString& server, int pid) {
    PgConnection admin(server);
    admin.exec("SELECT pg_terminate_backend($1, 10000)", PgParams().int4(pid));
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A folder with every file a desk writes: sample employees, users, their log and a change history.
void fillFolder(const QString& dir) {
    QCOMPARE(VardelData(InFolder(dir, QStringLiteral("demo 40 --seed 7"))).exitCode, 0);
    QByteArray users;
    for (const char* name : {"Mary", "Bob", "Ann"})
        users += EncodeUserRecord({46000.25, QString::fromLatin1(name), QStringLiteral("Jones"),
                                   ScramblePassword(QStringLiteral("abc123")), 2, QStringLiteral("desk")});
    writeFile(dir + QStringLiteral("/User.List"), users);
    writeFile(dir + QStringLiteral("/User.Log"), "Mary Jones logged in\r\nMary Jones logged out\r\ncut off");
    const QByteArray history = readFile(dir + QStringLiteral("/Change.Log"));
    const QByteArray seed = history.isEmpty() ? ChainSeed() : CheckChain(history).LastHash;
    writeFile(dir + QStringLiteral("/Change.Log"),
              history + ChainLines({eventBy(QStringLiteral("Mary Jones"), HistoryEvent::Edited,
                                            employee(QStringLiteral("Doe"), QStringLiteral("Jo"), 46000.5))},
                                   seed));
}

bool databaseEmpty(const QString& server) {
    ServerStore store(server);
    return store.Counts().records == 0 && store.Users().isEmpty() && store.UserLog().isEmpty() &&
           store.History().isEmpty();
}

} // namespace

class tst_serverstore : public QObject {
    Q_OBJECT
private slots:
    void chosenServer_data();
    void chosenServer();
    void passwordRefused_data();
    void passwordRefused();
    void keysAndVersions();
    void storedAsTheFolderWould_data();
    void storedAsTheFolderWould();
    void typedColumns();
    void twoClerks_data();
    void twoClerks();
    void roundTrip();
    void aKilledExportLeavesOldOrNew_data();
    void aKilledExportLeavesOldOrNew();
    void backupOnServer();
    void importRefused_data();
    void importRefused();
    void lostMidSave_data();
    void lostMidSave();
    void schemaVersions_data();
    void schemaVersions();
    void concurrentImportsAddTheRowOnce();
    void folderToolsRefused_data();
    void folderToolsRefused();
};

void tst_serverstore::chosenServer_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the command line first") << "postgresql:///a"
                                            << "postgresql:///b"
                                            << "c"
                                            << "postgresql:///a";
    QTest::newRow("then the environment") << ""
                                          << " postgresql:///b "
                                          << "c"
                                          << "postgresql:///b";
    QTest::newRow("then the setting") << ""
                                      << ""
                                      << "dbname=c"
                                      << "dbname=c";
    QTest::newRow("none: the folder") << ""
                                      << ""
                                      << ""
                                      << "";
}

void tst_serverstore::chosenServer() {
    QFETCH(QString, option);
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, chosen);
    qputenv("VARDEL_SERVER", environment.toUtf8());
    QCOMPARE(ChosenServer(option, setting), chosen);
    qunsetenv("VARDEL_SERVER");
}

void tst_serverstore::passwordRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("in the URL") << "postgresql://clerk:secret@records/vardel";
    QTest::newRow("as a parameter") << "postgresql://clerk@records/vardel?password=secret";
    QTest::newRow("as a word") << "host=records dbname=vardel password=secret";
}

void tst_serverstore::passwordRefused() {
    QFETCH(QString, text);
    try {
        PgConnection connection(text);
        QFAIL("a password in the connection text was taken");
    } catch (const StoreUnavailable& error) {
        QVERIFY2(error.text().contains(QStringLiteral("~/.pgpass")), qPrintable(error.text()));
    }
}

// Beyond what every store promises: a key is never given again, and each save moves the version on.
void tst_serverstore::keysAndVersions() {
    FRESH_TEST_DATABASE(server);
    ServerStore store(server);
    const RecordKey a = store.Append(employee(QStringLiteral("Abel"), QStringLiteral("Ann"), 46000));
    const RecordKey b = store.Append(employee(QStringLiteral("Baker"), QStringLiteral("Bob"), 46001));
    QVERIFY(store.Remove(b, QStringLiteral("Baker, Bob"), 0).Removed);
    QVERIFY(store.Append(employee(QStringLiteral("Cole"), QStringLiteral("Cy"), 46002)) > b);
    PersonnelRecord read;
    qint64 version = 0, after = 0;
    QVERIFY(store.Read(a, read, version));
    store.Update(a, read, version);
    QVERIFY(store.Read(a, read, after));
    QCOMPARE(after, version + 1);
}

void tst_serverstore::storedAsTheFolderWould_data() {
    QTest::addColumn<PersonnelRecord>("record");
    PersonnelRecord r = employee(QStringLiteral("Quinn"), QStringLiteral("Pat"), 0);
    QTest::newRow("stamp with bits below the microsecond") << [&] {
        PersonnelRecord x = r;
        x.RecordCreated = 46000.123456789012345;
        return x;
    }();
    QTest::newRow("date before 1899 and no date") << [&] {
        PersonnelRecord x = r;
        x.DateOfBirth = -1.25;
        x.InactivationDate = 1e300;
        return x;
    }();
    QTest::newRow("not a number, with its payload") << [&] {
        PersonnelRecord x = r;
        const quint64 bits = 0x7ff8000000000123;
        std::memcpy(&x.LastModified, &bits, sizeof bits);
        return x;
    }();
    QTest::newRow("text past its width, outside the code page") << [&] {
        PersonnelRecord x = r;
        x.FirstName = QStringLiteral("Bartholomew-Alexander");
        x.Notepad = QStringLiteral("Zoë \u4e2d \u20ac");
        x.Sworn = -1;
        return x;
    }();
}

void tst_serverstore::storedAsTheFolderWould() {
    QFETCH(PersonnelRecord, record);
    FRESH_TEST_DATABASE(server);
    ServerStore store(server);
    store.Append(record);
    QByteArray image;
    store.Scan([&](RecordKey, const char* bytes) { image = QByteArray(bytes, PersonnelLayout::RecordSize); });
    QCOMPARE(image, EncodePersonnelRecord(record));
}

// The server's own date columns beside the exact numbers, for queries and reports of the server's users.
void tst_serverstore::typedColumns() {
    FRESH_TEST_DATABASE(server);
    PersonnelRecord record = employee(QStringLiteral("Quinn"), QStringLiteral("Pat"), -1.25);
    record.DateOfBirth = 25569.75;
    ServerStore(server).Append(record);
    PgConnection connection(server);
    const PgResult row =
        connection.exec("SELECT record_created_at::text, birth_date::text, inactivated_on IS NULL FROM employee");
    QCOMPARE(row.text(0, 0), QStringLiteral("1899-12-29 06:00:00"));
    QCOMPARE(row.text(0, 1), QStringLiteral("1970-01-01"));
    QCOMPARE(row.bytes(0, 2), QByteArray(1, '\1'));
}

void tst_serverstore::twoClerks_data() {
    QTest::addColumn<bool>("firstRemoves");
    QTest::addColumn<bool>("secondRemoves");
    QTest::addColumn<QString>("firstRenames");
    QTest::addColumn<QString>("message");
    const QString changed = QStringLiteral("Smith, John was changed by Mary Jones on 12/07/2026 at 3:04 PM, after this "
                                           "form showed the record. ");
    const QString removed = QStringLiteral("Smith, John was removed by Mary Jones on 12/07/2026 at 3:04 PM, after this "
                                           "form showed the record. ");
    QTest::newRow("save after a save")
        << false << false << QString()
        << changed + "Nothing of your change was saved; the form now shows the record as it is.";
    QTest::newRow("removal after a save")
        << false << true << QString() << changed + "Nothing was removed; the form now shows the record as it is.";
    // The name the second desk shows is no longer the employee's: still a conflict, not "nobody there".
    QTest::newRow("removal after a rename") << false << true << QStringLiteral("Smithson")
                                            << QString(changed).replace("Smith,", "Smithson,") +
                                                   "Nothing was removed; the form now shows the record as it is.";
    QTest::newRow("save after a removal")
        << true << false << QString() << removed + "Nothing of your change was saved.";
    QTest::newRow("removal after a removal") << true << true << QString() << removed + "Nothing was removed.";
}

void tst_serverstore::twoClerks() {
    QFETCH(bool, firstRemoves);
    QFETCH(bool, secondRemoves);
    QFETCH(QString, firstRenames);
    QFETCH(QString, message);
    FRESH_TEST_DATABASE(server);
    ServerStore mary(server);
    ServerStore bob(server);
    const RecordKey key = mary.Append(employee(QStringLiteral("Smith"), QStringLiteral("John"), 46000.75));

    // Both desks show the record; Mary saves or removes first.
    PersonnelRecord hers, his;
    qint64 herVersion = 0, hisVersion = 0;
    QVERIFY(mary.Read(key, hers, herVersion));
    QVERIFY(bob.Read(key, his, hisVersion));
    const auto act = [&](ServerStore& store, bool removes, PersonnelRecord record, qint64 version, const QString& user,
                         const QString& lastName = QString()) {
        const QString shownAs = ListedName(record);
        record.JobTitle = user;
        if (!lastName.isEmpty())
            record.LastName = lastName;
        const QString event = removes ? HistoryEvent::Removed : HistoryEvent::Edited;
        store.Commit({eventBy(user, event, record)}, [&] {
            if (removes)
                store.Remove(key, shownAs, version);
            else
                store.Update(key, record, version);
        });
    };
    act(mary, firstRemoves, hers, herVersion, QStringLiteral("Mary Jones"), firstRenames);
    const QByteArray history = mary.History();

    try {
        act(bob, secondRemoves, his, hisVersion, QStringLiteral("Bob Lee"));
        QFAIL("the second desk's change went through");
    } catch (const StoreConflict& conflict) {
        QCOMPARE(conflict.text(), message);
        QCOMPARE(conflict.who(), QStringLiteral("Mary Jones"));
        QCOMPARE(conflict.removed(), firstRemoves);
    }
    // Nothing of Bob's: neither his line nor his values.
    QCOMPARE(bob.History(), history);
    QCOMPARE(CheckChain(history).State, ChainCheck::Intact);
    PersonnelRecord now;
    qint64 version = 0;
    QCOMPARE(bob.Read(key, now, version), !firstRemoves);
    QVERIFY(now.JobTitle != QStringLiteral("Bob Lee"));
}

// An export killed before any of its renames, or made to fail at any flush, leaves a folder with none of the files
// or with all four whole, never some of them; the next export clears the hidden folder it left.
void tst_serverstore::aKilledExportLeavesOldOrNew_data() {
    QTest::addColumn<QString>("syscall");
    QTest::addColumn<QString>("fault");
    for (const char* call : {"rename", "renameat2"})
        QTest::addRow("killed at %s", call) << call << "signal=KILL";
    QTest::newRow("fsync fails") << "fsync"
                                 << "error=EIO";
}

void tst_serverstore::aKilledExportLeavesOldOrNew() {
    QFETCH(QString, syscall);
    QFETCH(QString, fault);
    if (!SyscallFaultsAvailable())
        QSKIP("strace cannot trace here");
    FRESH_TEST_DATABASE(server);
    QTemporaryDir in, scratch;
    fillFolder(in.path());
    QCOMPARE(VardelData({"--server", server, "--data-dir", in.path(), "server-import"}).exitCode, 0);
    const auto exportTo = [&server](const QString& dir) {
        return QStringList{"--server", server, "--data-dir", dir, "server-export"};
    };
    const int calls = CountSyscalls(syscall, exportTo(scratch.filePath("count")));
    QVERIFY(calls > 0);
    const QStringList names = {"Vardel.Data", "User.List", "User.Log", "Change.Log"};
    for (int nth = 1; nth <= calls; ++nth) {
        const QString out = scratch.filePath(QStringLiteral("out%1").arg(nth));
        const Run run = VardelDataWithFault(syscall, nth, fault, exportTo(out));
        int present = 0;
        for (const QString& name : names)
            if (QFileInfo::exists(out + QLatin1Char('/') + name)) {
                ++present;
                QCOMPARE(readFile(out + QLatin1Char('/') + name), readFile(in.filePath(name)));
            }
        QVERIFY2(present == 0 || present == names.size(), qPrintable(QStringLiteral("call %1").arg(nth)));
        // A failed flush fails the export; only the last, after the rename, leaves the files, and says so.
        if (fault.startsWith(QLatin1String("error")))
            QVERIFY2(run.exitCode == 1 && (present == 0 || run.err.contains("is in place")), run.err.constData());
        QDir(out).removeRecursively();
        QCOMPARE(VardelData(exportTo(out)).exitCode, 0);
    }
    for (const QString& entry : QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY2(!entry.startsWith(QLatin1Char('.')), qPrintable(entry));
}

void tst_serverstore::roundTrip() {
    FRESH_TEST_DATABASE(server);
    QTemporaryDir in, out;
    fillFolder(in.path());
    QCOMPARE(VardelData({"--server", server, "--data-dir", in.path(), "server-import"}).exitCode, 0);
    const Run exported = VardelData({"--server", server, "--data-dir", out.path(), "server-export"});
    QVERIFY2(exported.exitCode == 0, exported.err.constData());
    for (const char* name : {"Vardel.Data", "User.List", "User.Log", "Change.Log"})
        QVERIFY2(readFile(in.filePath(name)) == readFile(out.filePath(name)), name);
    // The export goes only where it overwrites nothing.
    QCOMPARE(VardelData({"--server", server, "--data-dir", out.path(), "server-export"}).exitCode, 1);
    // The commands read the server as they read the folder (keys are the slots of a folder moved in).
    QTemporaryDir local;
    const QStringList onServer = {"--server", server, "--data-dir", local.path()};
    for (const QStringList& command :
         {QStringList{"list", "--type", "seniority", "--with", "Address"}, QStringList{"check"}, QStringList{"dump"}})
        QCOMPARE(VardelData(onServer + command).out, VardelData(QStringList{"--data-dir", in.path()} + command).out);
    const Run printed = VardelData(onServer + QStringList{"print", "list", "--out", local.filePath("list.pdf")});
    QVERIFY2(printed.exitCode == 0 && QFileInfo(local.filePath("list.pdf")).size() > 0, printed.err.constData());
}

// A backup on a server holds the server's data as the folder's files, and verifies.
void tst_serverstore::backupOnServer() {
    FRESH_TEST_DATABASE(server);
    QTemporaryDir in, local, target;
    fillFolder(in.path());
    QCOMPARE(VardelData({"--server", server, "--data-dir", in.path(), "server-import"}).exitCode, 0);
    const QStringList onServer = {"--server", server, "--data-dir", local.path()};
    QCOMPARE(VardelData(onServer + QStringList{"backup", target.path()}).exitCode, 0);
    const QString made = QDir(target.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    for (const char* name : {"Vardel.Data", "User.List", "User.Log", "Change.Log"})
        QVERIFY2(readFile(in.filePath(name)) == readFile(target.filePath(made + "/" + name)), name);
    QCOMPARE(VardelData(onServer + QStringList{"verify", target.filePath(made)}).exitCode, 0);
    // The backup's own line went to the server's history, not into the local folder.
    QVERIFY(!QFile::exists(local.filePath(QStringLiteral("Change.Log"))));
    QCOMPARE(ServerStore(server).History().count('\n'), readFile(in.filePath("Change.Log")).count('\n') + 1);
}

void tst_serverstore::importRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("cut-off record") << "cut"
                                    << "its last record is cut off";
    QTest::newRow("leading blank") << "blank"
                                   << "record 2 holds bytes its fields cannot keep";
    QTest::newRow("history changed") << "history"
                                     << "its chain does not check from line 1 on";
    QTest::newRow("database not empty") << "twice"
                                        << "already holds data";
}

void tst_serverstore::importRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    FRESH_TEST_DATABASE(server);
    QTemporaryDir dir;
    fillFolder(dir.path());
    const QString data = dir.filePath(QStringLiteral("Vardel.Data"));
    QByteArray bytes = readFile(data);
    if (damage == QLatin1String("cut"))
        bytes.chop(10);
    if (damage == QLatin1String("blank"))
        bytes[PersonnelLayout::RecordSize + PersonnelLayout::FirstName] = ' ';
    writeFile(data, bytes);
    if (damage == QLatin1String("history")) {
        QByteArray history = readFile(dir.filePath(QStringLiteral("Change.Log")));
        history[0] = 'X';
        writeFile(dir.filePath(QStringLiteral("Change.Log")), history);
    }
    const QStringList import = {"--server", server, "--data-dir", dir.path(), "server-import"};
    if (damage == QLatin1String("twice"))
        QCOMPARE(VardelData(import).exitCode, 0);
    else
        QVERIFY(databaseEmpty(server));
    const Run run = VardelData(import);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(reason.toUtf8()), run.err.constData());
    if (damage != QLatin1String("twice"))
        QVERIFY(databaseEmpty(server));
}

void tst_serverstore::lostMidSave_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("save") << "update";
    QTest::newRow("addition") << "append";
    QTest::newRow("removal") << "remove";
}

void tst_serverstore::lostMidSave() {
    QFETCH(QString, write);
    FRESH_TEST_DATABASE(server);
    ServerStore store(server);
    PersonnelRecord record = employee(QStringLiteral("Smith"), QStringLiteral("John"), 46000.75);
    const RecordKey key = store.Append(record);
    const ChangeEvent event = eventBy(QStringLiteral("Mary Jones"), HistoryEvent::Edited, record);
    store.Commit({event}, [] {});
    const QByteArray history = store.History();

    record.JobTitle = QStringLiteral("Captain");
    try {
        store.Commit({event}, [&] {
            cutConnection(server, store.BackendPid());
            if (write == QLatin1String("update"))
                store.Update(key, record, 1);
            else if (write == QLatin1String("append"))
                store.Append(record);
            else
                store.Remove(key, QString(), 1);
        });
        QFAIL("the save went through without its connection");
    } catch (const StoreUnavailable& error) {
        QCOMPARE(error.outcome(), FileOutcome::NotWritten);
    }
    ServerStore after(server);
    QCOMPARE(after.History(), history);
    QCOMPARE(after.Counts().records, 1);
    PersonnelRecord stored;
    qint64 version = 0;
    QVERIFY(after.Read(key, stored, version));
    QCOMPARE(stored.JobTitle, QString());
}

void tst_serverstore::schemaVersions_data() {
    QTest::addColumn<int>("startsAt");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty database: created") << 0 << false;
    QTest::newRow("older: upgraded") << 1 << false;
    QTest::newRow("newer: refused") << LatestSchemaVersion() + 1 << true;
}

void tst_serverstore::schemaVersions() {
    QFETCH(int, startsAt);
    QFETCH(bool, refused);
    FRESH_TEST_DATABASE(server);
    PgConnection connection(server);
    PrepareSchema(connection, qMin(startsAt, LatestSchemaVersion()));
    if (startsAt > LatestSchemaVersion())
        connection.exec("UPDATE schema_version SET version = $1", PgParams().int4(startsAt));
    try {
        ServerStore store(server);
        QVERIFY(!refused);
        // The latest step's table is there: a removal records the identity it removed.
        QVERIFY(
            store.Remove(store.Append(employee(QStringLiteral("A"), QStringLiteral("B"), 1)), QString(), 0).Removed);
    } catch (const FileError& error) {
        QVERIFY2(refused, qPrintable(error.text()));
        QVERIFY2(error.text().contains(QStringLiteral("newer version of Vardel")), qPrintable(error.text()));
    }
    QCOMPARE(SchemaVersion(connection), refused ? startsAt : LatestSchemaVersion());
}

// Four desks importing the same one-row file at once add the row once: the duplicate check runs under the lock
// the write takes.
void tst_serverstore::concurrentImportsAddTheRowOnce() {
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("one.csv"));
    // Enough rows that each import's check and write take long enough to meet the others'.
    QByteArray rows = "First Name,Last Name,Race,Sex,Date of Birth,Social Security #,Date of Employment\r\n";
    for (int n = 0; n < 200; ++n)
        rows += QStringLiteral("Ida,Ivers%1,W,F,3/7/1980,999-99-%2,4/1/2005\r\n").arg(n).arg(1000 + n).toLatin1();
    writeFile(csv, rows);
    for (int trial = 0; trial < 3; ++trial) {
        FRESH_TEST_DATABASE(server);
        std::vector<std::unique_ptr<QProcess>> imports;
        for (int n = 0; n < 4; ++n) {
            imports.push_back(std::make_unique<QProcess>());
            imports.back()->start(QStringLiteral(VARDEL_DATA_TOOL),
                                  {"--server", server, "--data-dir", dir.path(), "import", csv});
        }
        int added = 0;
        for (const auto& import : imports)
            added += FinishRun(*import).exitCode == 0;
        QCOMPARE(added, 1);
        QCOMPARE(ServerStore(server).Counts().records, qint64(200));
    }
}

// The tools that replace or convert a data folder's own files would do so for every desk at once on a server.
void tst_serverstore::folderToolsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("demo --replace") << "demo 5 --seed 1 --replace";
    QTest::newRow("make-old") << "make-old 5 --seed 1 --replace";
    QTest::newRow("convert") << "convert";
}

void tst_serverstore::folderToolsRefused() {
    QFETCH(QString, command);
    FRESH_TEST_DATABASE(server);
    QTemporaryDir dir;
    const QStringList onServer = {"--server", server, "--data-dir", dir.path()};
    QCOMPARE(VardelData(onServer + Words(QStringLiteral("demo 3 --seed 2"))).exitCode, 0);
    const QByteArray history = ServerStore(server).History();
    const Run run = VardelData(onServer + Words(command));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("works on a data folder's own files"), run.err.constData());
    QCOMPARE(ServerStore(server).Counts().records, qint64(3));
    QCOMPARE(ServerStore(server).History(), history);
}

QTEST_GUILESS_MAIN(tst_serverstore)
#include "tst_serverstore.moc"
