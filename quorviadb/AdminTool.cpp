/*
 * Runs one administrator's command against the shared PostgreSQL database and answers with an exit
 * status. The command line is parsed and checked as far as possible before the one named
 * connection is opened; then a single command runs on it. Every command but init first makes sure
 * that the tables are there and usable. Helpers that fail print their message at once and hand
 * back a status other than Done, so callers only pass it on. Results go to the output stream and
 * errors to the error stream.
 */
#include "AdminTool.h"

#include "AdminTexts.h"
#include "PassphraseInput.h"
#include "core/AuditTable.h"
#include "core/AuditTrailQuery.h"
#include "core/EncryptedBackup.h"
#include "core/PassphraseStrength.h"
#include "core/RecordsCheck.h"
#include "core/ServerFileCopy.h"
#include "core/ServerSchema.h"
#include "core/StoreSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvia {

namespace {

// The name under which Qt registers the connection. connectToServer() adds it and the destructor
// removes it, so both must use this same name.
const QString ConnectionName = QStringLiteral("quorviadb");

// These option objects are both registered with the parser in the constructor and used as keys for
// isSet() and value(). A new one has to be added to the list there too, or the parser rejects it
// as unknown.
const QCommandLineOption
    ConfigOption(QStringLiteral("config"),
                 QStringLiteral("Take the server from the [database] section of a workstation's "
                                "quorvia.ini; options given as well take precedence."),
                 QStringLiteral("FILE"));
const QCommandLineOption HostOption(QStringLiteral("host"),
                                    QStringLiteral("Server host name, or the folder of its Unix socket."),
                                    QStringLiteral("HOST"));
const QCommandLineOption PortOption(QStringLiteral("port"), QStringLiteral("Server port."),
                                    QStringLiteral("PORT"));
const QCommandLineOption DbnameOption(QStringLiteral("dbname"), QStringLiteral("Database name."),
                                      QStringLiteral("NAME"));
const QCommandLineOption UserOption(QStringLiteral("user"), QStringLiteral("User name."),
                                    QStringLiteral("USER"));
const QCommandLineOption
    SslModeOption(QStringLiteral("sslmode"),
                  QStringLiteral("disable, allow, prefer, require, verify-ca or verify-full."),
                  QStringLiteral("MODE"));
const QCommandLineOption RecordsOnlyOption(
    QStringLiteral("records-only"),
    QStringLiteral("import: take the subjects and answers only, not the question texts and settings."));
const QCommandLineOption
    SettingsOption(QStringLiteral("settings"),
                   QStringLiteral("export: also write the settings as this file (as quorvia2.adz)."),
                   QStringLiteral("FILE"));
const QCommandLineOption
    ForceOption(QStringLiteral("force"),
                QStringLiteral("export: replace files of your own that are there already "
                               "(never inside a PostgreSQL data folder)."));
const QCommandLineOption EncryptOption(
    QStringLiteral("encrypt"),
    QStringLiteral("export: encrypt the file under a passphrase, asked twice on the terminal."));
const QCommandLineOption PassphraseFdOption(
    QStringLiteral("passphrase-fd"),
    QStringLiteral("export --encrypt, import of an encrypted file: read the passphrase from the first line "
                   "of file descriptor FD instead of the terminal."),
    QStringLiteral("FD"));

const QCommandLineOption CodeOption(QStringLiteral("code"),
                                    QStringLiteral("audit: only the changes of this subject's code."),
                                    QStringLiteral("C"));
const QCommandLineOption
    SinceOption(QStringLiteral("since"),
                QStringLiteral("audit: only the changes from this UTC date (YYYY-MM-DD) or time on."),
                QStringLiteral("DATE"));

// Printed by run() after the parser's own help text, which knows the options but not the commands.
// It also states the exit statuses, so it has to change together with what the commands return.
const char* const Epilog =
    "Commands:\n"
    "  init         Create the tables, the 75 question rows and the settings row in an\n"
    "               empty database.\n"
    "  import FILE  Copy a workstation's main database FILE (quorvia.adz), and the settings\n"
    "               file quorvia2.adz beside it, into the server in one transaction. Refused\n"
    "               as a whole when a code of the file is on the server already.\n"
    "  export FILE  Write the server's subjects, answers and questions as a new main\n"
    "               database FILE, as a single workstation or a restore reads it. With\n"
    "               --encrypt, FILE is an encrypted backup, as the backup window makes one:\n"
    "               a forgotten passphrase loses everything in it.\n"
    "  check        Count the rows and report every subject without its answer row, code\n"
    "               taken twice, missing question item or settings row, and response other\n"
    "               than 1 to 6.\n"
    "  audit        Print the audit trail, oldest first: a heading, then one line per changed\n"
    "               field, tab-separated: time (UTC), workstation, system user, server role,\n"
    "               action, code, field, old value, new value (empty: none). A tab, line break\n"
    "               or backslash inside a value is written as \\t, \\n or \\\\.\n"
    "\n"
    "Without connection options or --config, libpq's environment applies (PGHOST, PGPORT, PGDATABASE,\n"
    "PGUSER, PGSERVICE, PGSSLMODE). The password is never given on the command line: libpq\n"
    "reads it from the password file (~/.pgpass or PGPASSFILE), a service file or PGPASSWORD.\n"
    "An import recognises an encrypted backup by its first bytes and asks for its passphrase;\n"
    "a backup's passphrase is never given on the command line either.\n"
    "\n"
    "Exit status: 0 done (check: nothing wrong), 1 refused with nothing changed or problems\n"
    "found, 2 wrong usage, 3 the server, the database or a file could not be used.\n";

// Why an encrypted backup could not be made or read.
QString failureText(EncryptedBackup::Failure failure)
{
    using Failure = EncryptedBackup::Failure;
    // The texts are fragments that callers put after "refused, nothing was written:" or "export
    // failed, nothing was written:", hence no capital and no full stop. Without a default label a
    // compiler can warn when a new failure has no text here.
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::SourceUnreadable:
        return QStringLiteral("the file could not be read");
    case Failure::SourceChanged:
        return QStringLiteral("the records' file changed while it was encrypted");
    case Failure::NotEnoughSpace:
        return QStringLiteral("not enough free space on the destination's disk");
    case Failure::DestinationUnwritable:
        return QStringLiteral("the destination could not be created");
    case Failure::DestinationIncomplete:
        return QStringLiteral("the destination could not be written whole (is the disk full?)");
    case Failure::Stopped:
        return QStringLiteral("stopped");
    case Failure::OutOfMemory:
        return QStringLiteral("not enough memory to make the key from the passphrase");
    case Failure::NotEncrypted:
        return QStringLiteral("not an encrypted backup");
    case Failure::NewerFormat:
        return QStringLiteral("the backup was made by a later version of Quorvia");
    case Failure::BadHeader:
        return QStringLiteral("the encrypted backup's header is damaged");
    case Failure::WrongPassphrase:
        return QStringLiteral("wrong passphrase (or the file's header was changed)");
    case Failure::Damaged:
        return QStringLiteral("the encrypted backup was changed, damaged or cut short");
    case Failure::CryptoUnavailable:
        return QStringLiteral("the cryptography library could not start");
    }
    return QStringLiteral("unknown failure");
}

// Failures that lie in the file or the passphrase rather than in this machine.
bool refusedFile(EncryptedBackup::Failure failure)
{
    using Failure = EncryptedBackup::Failure;
    // importFile() uses this to choose its status: a wrong passphrase ends as Refused, while a
    // full disk or a lack of memory ends as Unusable, where the same file may well work on another
    // try.
    return failure == Failure::WrongPassphrase || failure == Failure::Damaged ||
           failure == Failure::BadHeader || failure == Failure::NewerFormat;
}

// The data folder of a PostgreSQL cluster that holds `path` (at any depth), empty when none does:
// it has PG_VERSION, and postmaster.pid while the server runs. A file written there could take the
// place of one of the server's own.
QString serverDataFolderHolding(const QString& path)
{
    // absolutePath() drops the file name, so the target itself need not exist yet. For
    // /srv/pg/base/1/out.adz the loop looks in /srv/pg/base/1, then base, then pg, and so on
    // upwards.
    QDir dir(QFileInfo(path).absolutePath());
    // canonicalPath() is empty when the folder does not exist; the path is then walked as it was
    // written.
    if (const QString real = dir.canonicalPath(); !real.isEmpty())
        dir.setPath(real); // through links, to where the file would really go
    // The test comes before the step up, so the file's own folder is looked at as well. cdUp()
    // fails at the root, which ends the loop.
    do {
        if (dir.exists(QStringLiteral("PG_VERSION")) || dir.exists(QStringLiteral("postmaster.pid")))
            return dir.path();
    } while (dir.cdUp());
    return {};
}

// Whether the name holds a file (or link) that belongs to another user.
bool ownedByAnother(const QString& path)
{
    // lstat() looks at a link itself rather than at what it points to, so a link of another user's
    // counts even when its target is missing or is one's own. A name that does not exist gives
    // false, as there is nothing to take over.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid != ::geteuid();
}

// The modes libpq knows, in lower case as it expects them. run() compares --sslmode with this
// list, so that a misspelt mode is a usage error and not a failed connection.
const QStringList SslModes{QStringLiteral("disable"),   QStringLiteral("allow"),
                           QStringLiteral("prefer"),    QStringLiteral("require"),
                           QStringLiteral("verify-ca"), QStringLiteral("verify-full")};

} // namespace

// The streams are held by reference and have to outlive the tool. The positional argument
// registered here only shapes the help text: the parser does not enforce it, so run() counts the
// arguments itself.
AdminTool::AdminTool(QTextStream& out, QTextStream& err) : m_out(out), m_err(err)
{
    m_parser.setApplicationDescription(
        QStringLiteral("Administers the PostgreSQL database that a clinic's Quorvia workstations share."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({ConfigOption, HostOption, PortOption, DbnameOption, UserOption, SslModeOption,
                         RecordsOnlyOption, SettingsOption, ForceOption, EncryptOption, PassphraseFdOption,
                         CodeOption, SinceOption});
    m_parser.addPositionalArgument(QStringLiteral("command"),
                                   QStringLiteral("init, import, export, check or audit."),
                                   QStringLiteral("COMMAND [FILE]"));
}

// Qt wants no QSqlDatabase handle left on a connection when it is removed, otherwise it warns that
// the connection is still in use. So the connection is closed, the member is replaced by an empty
// handle, and only then is the name removed. The handle is not valid when run() ended before
// connecting, and then there is nothing to undo.
AdminTool::~AdminTool()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(ConnectionName);
    }
}

// Hands the given status back so that an error can be reported and returned in one statement. It
// does not end anything by itself: connectToServer() calls it twice to print two lines.
int AdminTool::fail(int exit, const QString& message)
{
    m_err << "quorviadb: " << message << Qt::endl;
    return exit;
}

// Builds the hint from the connection's settings, then libpq's environment variables, then "*".
// With only --host db1 and --dbname clinic given and none of the variables set, the line reads
// db1:*:clinic:*:PASSWORD.
QString AdminTool::passwordFileHint() const
{
    // The line libpq looks for, with what this connection asked for (a field it took from
    // nowhere matches anything).
    const auto either = [](const QString& given, const char* variable) {
        const QString value = given.isEmpty() ? qEnvironmentVariable(variable) : given;
        return value.isEmpty() ? QStringLiteral("*") : value;
    };
    // Qt reports a negative port when none was set, so only a positive one counts as given.
    const QString port = m_db.port() > 0 ? QString::number(m_db.port()) : either({}, "PGPORT");
    const QString file = qEnvironmentVariableIsEmpty("PGPASSFILE") ? QStringLiteral("~/.pgpass")
                                                                   : qEnvironmentVariable("PGPASSFILE");
    return QStringLiteral("the server asks for a password: put the line %1:%2:%3:%4:PASSWORD into %5 "
                          "(mode 600)")
        .arg(either(m_db.hostName(), "PGHOST"), port, either(m_db.databaseName(), "PGDATABASE"),
             either(m_db.userName(), "PGUSER"), file);
}

// The name is as exact as the handle's: after a successful connectToServer() it is the one the
// server reported, even if the user gave none.
QString AdminTool::database() const
{
    return QStringLiteral("database \"%1\"").arg(m_db.databaseName());
}

// Works in a fixed order: parse, help and version, checks of the command line, connection,
// command. Keeping the checks ahead of the connection means that a mistyped option is reported
// without reaching for a server.
int AdminTool::run(const QStringList& arguments)
{
    // parse() only reports errors, whereas process() would print and end the program itself, past
    // the caller's streams and exit statuses.
    if (!m_parser.parse(arguments))
        return fail(Usage, m_parser.errorText() + QStringLiteral(" (see --help)"));
    // Help and version come before the command is looked at, since they are valid without one.
    if (m_parser.isSet(QStringLiteral("help"))) {
        m_out << m_parser.helpText() << '\n' << Epilog;
        m_out.flush();
        return Done;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        m_out << "quorviadb " << QCoreApplication::applicationVersion() << Qt::endl;
        return Done;
    }
    const QStringList positional = m_parser.positionalArguments();
    // value(0) gives an empty string when there are no arguments, which the check below reports as
    // a missing command.
    const QString command = positional.value(0);
    const bool takesFile = command == QLatin1String("import") || command == QLatin1String("export");
    const bool audit = command == QLatin1String("audit");
    const bool known =
        takesFile || audit || command == QLatin1String("init") || command == QLatin1String("check");
    if (!known)
        return fail(Usage, command.isEmpty()
                               ? QStringLiteral("no command given (see --help)")
                               : QStringLiteral("unknown command \"%1\" (see --help)").arg(command));
    // The command itself is counted too: "import FILE" makes two positional arguments, "check"
    // one. This also guarantees that at(1) exists when import and export use it below.
    if (positional.size() != (takesFile ? 2 : 1))
        return fail(Usage, takesFile ? QStringLiteral("%1 needs one FILE (see --help)").arg(command)
                                     : QStringLiteral("%1 takes no FILE (see --help)").arg(command));
    if (m_parser.isSet(SslModeOption) && !SslModes.contains(m_parser.value(SslModeOption)))
        return fail(Usage, QStringLiteral("unknown sslmode \"%1\"").arg(m_parser.value(SslModeOption)));
    // Starts as true so that a missing --port passes. Text such as "abc" fails in toInt(), and
    // 70000 converts but fails the range test.
    bool portOk = true;
    if (m_parser.isSet(PortOption)) {
        const int port = m_parser.value(PortOption).toInt(&portOk);
        portOk = portOk && port > 0 && port < 65536;
    }
    if (!portOk)
        return fail(Usage, QStringLiteral("--port needs a port number"));
    if (m_parser.isSet(EncryptOption) && command != QLatin1String("export"))
        return fail(Usage,
                    QStringLiteral("--encrypt is for export only (an import knows an encrypted file)"));
    if (m_parser.isSet(EncryptOption) && m_parser.isSet(SettingsOption))
        return fail(Usage, QStringLiteral("--encrypt writes a backup, which holds no settings; leave out "
                                          "--settings, or export the settings on their own"));
    // passphraseFd() answers -1 both for text that is no number and for a negative number. Whether
    // the descriptor is open only shows when it is read.
    if (m_parser.isSet(PassphraseFdOption) && passphraseFd() < 0)
        return fail(Usage, QStringLiteral("--passphrase-fd needs a file descriptor number"));
    if (!audit && (m_parser.isSet(CodeOption) || m_parser.isSet(SinceOption)))
        return fail(Usage, QStringLiteral("--code and --since are for audit only"));
    // since() is invalid for a wrong form and for an impossible date such as 2024-02-31. Checked
    // here, printAudit() can use the result without another test.
    if (m_parser.isSet(SinceOption) && !since().isValid())
        return fail(Usage, QStringLiteral("--since needs a date as YYYY-MM-DD (or a time as "
                                          "YYYY-MM-DDTHH:MM:SS), not \"%1\"")
                               .arg(m_parser.value(SinceOption)));

    // From here on m_db is open, which all the commands take for granted.
    if (const int exit = connectToServer(); exit != Done)
        return exit;
    if (command == QLatin1String("init"))
        return init();
    if (command == QLatin1String("import"))
        return importFile(positional.at(1));
    if (command == QLatin1String("export"))
        return exportFile(positional.at(1));
    if (audit)
        return printAudit();
    // What is left can only be check, because unknown commands were turned away above. A new
    // command needs both an entry in "known" and a branch before this line, or it would run as a
    // check.
    return check();
}

// Fills the handle in two layers: first the configuration file, then the single options, which
// overwrite it. A field that neither sets stays empty, and libpq fills it from its environment or
// its defaults.
int AdminTool::connectToServer()
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), ConnectionName);
    // The handle is invalid when Qt has no QPSQL driver to load. Without this test the failure
    // would show only later, as a connection error that does not name the cause.
    if (!m_db.isValid())
        return fail(Unusable,
                    QStringLiteral("Qt's PostgreSQL driver is not installed (Debian: libqt6sql6-psql)"));
    QStringList options;
    if (m_parser.isSet(ConfigOption)) {
        // The server a workstation uses, as its quorvia.ini names it.
        const QString file = m_parser.value(ConfigOption);
        if (!QFileInfo(file).isFile())
            return fail(Unusable, QStringLiteral("%1: no such file").arg(file));
        const StoreSettings settings = StoreSettings::readFile(file);
        // A repeated key is reported before the other problems and by its own message, as it is
        // not among the problems that settingsProblem() words.
        if (!settings.repeatedKey().isEmpty())
            return fail(Unusable, QStringLiteral("%1: the key \"%2\" stands more than once in [database]")
                                      .arg(file, settings.repeatedKey()));
        if (!settings.isValid())
            return fail(Unusable, QStringLiteral("%1: %2").arg(file, admintexts::settingsProblem(settings)));
        // A workstation's file can be valid and still name no server; this tool has nothing to
        // connect to then.
        if (!settings.isServer())
            return fail(Unusable,
                        QStringLiteral("%1 names no server ([database] driver=postgresql)").arg(file));
        m_db.setHostName(settings.host());
        m_db.setPort(settings.port());
        m_db.setDatabaseName(settings.name());
        m_db.setUserName(settings.user());
        // The connection options are collected in a list, not overwritten like the fields above,
        // so the file's mode is left out when --sslmode is given. Otherwise sslmode would stand in
        // the list twice.
        if (!m_parser.isSet(SslModeOption))
            options << QStringLiteral("sslmode=") + settings.sslMode();
    }
    if (m_parser.isSet(HostOption))
        m_db.setHostName(m_parser.value(HostOption));
    if (m_parser.isSet(PortOption))
        m_db.setPort(m_parser.value(PortOption).toInt());
    if (m_parser.isSet(DbnameOption))
        m_db.setDatabaseName(m_parser.value(DbnameOption));
    if (m_parser.isSet(UserOption))
        m_db.setUserName(m_parser.value(UserOption));
    if (m_parser.isSet(SslModeOption))
        options << QStringLiteral("sslmode=") + m_parser.value(SslModeOption);
    // A value passed with the connection would win over the environment variable, so the limit of
    // ten seconds is added only when the administrator has set none.
    if (qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        options << QStringLiteral("connect_timeout=10");
    options << QStringLiteral("application_name=quorviadb");
    // Qt expects its options separated by semicolons, for example
    // sslmode=require;connect_timeout=10;application_name=quorviadb.
    m_db.setConnectOptions(options.join(u';'));
    if (!m_db.open()) {
        const QString reason = m_db.lastError().databaseText().trimmed();
        fail(Unusable, QStringLiteral("could not connect to the server: %1").arg(reason));
        // Recognises the case by libpq's English wording. With another wording only the reason
        // above is printed; the status is the same either way.
        if (reason.contains(QLatin1String("no password supplied")))
            return fail(Unusable, passwordFileHint());
        return Unusable;
    }
    // The name libpq settled on (from the environment when no option gave one).
    QSqlQuery q(m_db);
    // Setting the name on an open connection does not reconnect; it only changes what the handle
    // reports, and so what database() prints. If the query fails the earlier name stays, which
    // does not stop the command.
    if (q.exec(QStringLiteral("SELECT current_database()")) && q.next())
        m_db.setDatabaseName(q.value(0).toString());
    return Done;
}

// The gate in front of import, export, check and audit. A database without any of the tables is
// Refused, with the advice to run init; one that cannot be queried or whose tables do not fit is
// Unusable.
int AdminTool::needTables()
{
    QString error;
    const QStringList present = ServerSchema::presentTables(m_db, &error);
    if (!error.isEmpty())
        return fail(Unusable, error);
    if (present.isEmpty())
        return fail(Refused,
                    QStringLiteral("%1 has no Quorvia tables; run \"quorviadb init\" first").arg(database()));
    SchemaProblem found;
    ServerSchema::ColumnMismatch mismatch;
    if (!ServerSchema::check(m_db, &found, &mismatch)) {
        // An empty text means that no table, column or row is missing and the fault is a column's
        // type. The mismatch then supplies the column, its table, and the type found and wanted.
        QString problem = admintexts::schemaProblem(found);
        if (problem.isEmpty())
            problem = QStringLiteral("column \"%1\" of table \"%2\" is %3, not %4")
                          .arg(mismatch.column, mismatch.table, mismatch.found, mismatch.wanted);
        return fail(Unusable,
                    QStringLiteral("%1 is not a usable Quorvia database: %2").arg(database(), problem));
    }
    return Done;
}

// Does not go through needTables(), since here the tables must be absent. A single one of them is
// enough to refuse, so a half-filled database is never completed or overwritten.
int AdminTool::init()
{
    QString error;
    const QStringList present = ServerSchema::presentTables(m_db, &error);
    if (!error.isEmpty())
        return fail(Unusable, error);
    if (!present.isEmpty())
        return fail(Refused, QStringLiteral("%1 has the tables %2 already; nothing was changed")
                                 .arg(database(), present.join(QStringLiteral(", "))));
    if (!ServerSchema::create(m_db, &error))
        return fail(Unusable,
                    QStringLiteral("the tables could not be made, nothing was changed: %1").arg(error));
    m_out << "Created the tables IDE, Answer, QUS and Theme, the 75 question rows and the settings row in "
          << database() << "." << Qt::endl;
    return Done;
}

// Checks the server's tables, finds the settings file, decrypts the source if need be, and then
// leaves the copying to ServerFileCopy. All paths are made absolute first, so that the messages
// name the file without doubt.
int AdminTool::importFile(const QString& file)
{
    if (const int exit = needTables(); exit != Done)
        return exit;
    const QString path = QFileInfo(file).absoluteFilePath();
    // Looked for beside the file that was named, not beside the decrypted copy, so an encrypted
    // backup can have a settings file next to it as well.
    QString settings = QFileInfo(path).dir().filePath(QStringLiteral("quorvia2.adz"));
    // Clearing the path is how the copy is told to take no settings: on --records-only, when there
    // is no such file, or when the file being imported is itself quorvia2.adz.
    if (m_parser.isSet(RecordsOnlyOption) || !QFileInfo(settings).isFile() ||
        QFileInfo(settings) == QFileInfo(path))
        settings.clear();
    // An encrypted backup is decrypted into a folder of this user's own, removed afterwards.
    QString source = path;
    // Declared outside the branch because its destructor deletes the folder: the decrypted records
    // have to stay until toServer() has read them. It then cleans up on every return below.
    QTemporaryDir plainFolder;
    if (EncryptedBackup::isEncrypted(path)) {
        const std::optional<QString> passphrase = askPassphrase(path, false);
        // askPassphrase() has printed the reason already, so only the status is returned.
        if (!passphrase)
            return Usage;
        if (!plainFolder.isValid())
            return fail(Unusable, QStringLiteral("no temporary folder to decrypt %1 into").arg(path));
        source = plainFolder.filePath(QStringLiteral("quorvia.adz"));
        const EncryptedBackup::Failure failure = EncryptedBackup::decrypt(path, source, *passphrase);
        if (failure != EncryptedBackup::Failure::None)
            return fail(refusedFile(failure) ? Refused : Unusable,
                        QStringLiteral("import of %1 refused, nothing was written: %2")
                            .arg(path, failureText(failure)));
    }
    const CopyReport report = ServerFileCopy::toServer(m_db, source, settings, ServerFileCopy::Mode::Add);
    if (!report.ok) {
        // Codes in conflict with the server or repeated in the file are a matter of the data and
        // give Refused. Any other failed copy gives Unusable.
        const bool refused = !report.conflicts.isEmpty() || !report.duplicates.isEmpty();
        // Empty unless the copy reported a fault in the tables' structure, in which case it is
        // added after the general error.
        const QString schema = admintexts::schemaProblem(report.schema);
        m_err << "quorviadb: import of " << path << " refused, nothing was written: " << report.error
              << (schema.isEmpty() ? QString() : QStringLiteral(": ") + schema) << Qt::endl;
        if (!report.conflicts.isEmpty())
            m_err << "Codes of the file that the server has already (however typed):" << Qt::endl;
        for (const QString& code : report.conflicts)
            m_err << "  " << code << Qt::endl;
        if (!report.duplicates.isEmpty())
            m_err << "Codes that stand more than once in the file:" << Qt::endl;
        for (const QString& code : report.duplicates)
            m_err << "  " << code << Qt::endl;
        return refused ? Refused : Unusable;
    }
    m_out << "Imported " << path << " into " << database() << ":" << Qt::endl
          << "  " << report.subjects << " subjects, " << report.answers << " answer rows" << Qt::endl
          << "  " << report.questions << " question texts the clinic wrote" << Qt::endl;
    // Follows what the copy reports rather than whether a settings file was found, so the message
    // tells what really happened.
    if (report.settings)
        m_out << "  the settings (clinic name, address, skin) from " << settings << Qt::endl;
    else
        m_out << "  no settings (the server's stay)" << Qt::endl;
    return Done;
}

// Both targets are checked, and the passphrase is asked and measured, before anything is written.
// A refusal up to that point leaves existing files as they were.
int AdminTool::exportFile(const QString& file)
{
    if (const int exit = needTables(); exit != Done)
        return exit;
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString settings = m_parser.isSet(SettingsOption)
                                 ? QFileInfo(m_parser.value(SettingsOption)).absoluteFilePath()
                                 : QString();
    // The settings path is empty when --settings was not given, and is then skipped. Both files go
    // through the same tests before the first is written, so a bad second name cannot leave half
    // an export.
    for (const QString& target : {path, settings}) {
        if (target.isEmpty())
            continue;
        const QFileInfo info(target);
        // Stands ahead of the --force test and does not look at that option, so --force cannot
        // lift this refusal.
        if (const QString dataFolder = serverDataFolderHolding(target); !dataFolder.isEmpty())
            return fail(Refused, QStringLiteral("%1 is inside the data folder of a PostgreSQL server (%2); "
                                                "nothing was written")
                                     .arg(target, dataFolder));
        // Even with --force only a plain file may be replaced; a folder or a device of that name
        // is refused.
        if (info.exists() && (!m_parser.isSet(ForceOption) || !info.isFile()))
            return fail(Refused,
                        QStringLiteral("%1 is there already; nothing was written (--force replaces a file)")
                            .arg(target));
        // Not covered by the test above: exists() follows links and says no for one whose target
        // is missing, while ownedByAnother() still sees the link.
        if (ownedByAnother(target))
            return fail(Refused,
                        QStringLiteral("%1 belongs to another user; nothing was written (--force replaces "
                                       "only files of your own)")
                            .arg(target));
    }
    // Both paths are absolute here, so out.adz and /home/a/out.adz compare equal when the tool
    // runs in /home/a.
    if (!settings.isEmpty() && settings == path)
        return fail(Usage, QStringLiteral("--settings names the same file as the export"));
    const bool encrypt = m_parser.isSet(EncryptOption);
    std::optional<QString> passphrase;
    if (encrypt) {
        // Asks for confirmation because a typing error here would make a backup that nobody can
        // open. The second entry applies to the terminal only; a descriptor is read without it.
        passphrase = askPassphrase(path, true);
        if (!passphrase)
            return Usage;
        // Only a new backup has to meet the minimum length. An import takes the passphrase as
        // given, since it must match whatever the backup was made with.
        if (PassphraseStrength::of(*passphrase) == PassphraseStrength::Level::TooShort)
            return fail(Refused,
                        QStringLiteral("the passphrase needs at least %1 characters; nothing was written")
                            .arg(PassphraseStrength::MinimumLength));
    }
    // The plain records of an encrypted export wait in a folder of this user's own, never beside
    // the backup (a stick, a shared folder).
    QTemporaryDir plainFolder;
    // Tested only for an encrypted export, as a plain one does not use the folder.
    if (encrypt && !plainFolder.isValid())
        return fail(Unusable, QStringLiteral("no temporary folder for the records; nothing was written"));
    // A plain export is written straight to its destination. An encrypted one goes by way of the
    // temporary folder, which is deleted with its contents when the method returns, on success and
    // on failure alike.
    const QString written = encrypt ? plainFolder.filePath(QStringLiteral("quorvia.adz")) : path;
    const CopyReport report = ServerFileCopy::toFile(m_db, written, settings);
    if (!report.ok)
        return fail(Unusable, QStringLiteral("export failed, nothing was written: %1").arg(report.error));
    if (encrypt) {
        // The first file to appear under the user's chosen name is already the encrypted one.
        // --settings cannot be in play here, since run() refuses it together with --encrypt.
        const EncryptedBackup::Failure failure = EncryptedBackup::encrypt(written, path, *passphrase);
        if (failure != EncryptedBackup::Failure::None)
            return fail(Unusable,
                        QStringLiteral("export failed, nothing was written: %1").arg(failureText(failure)));
    }
    m_out << "Exported " << report.subjects << " subjects, " << report.answers << " answer rows and "
          << report.questions << " question rows from " << database() << " to " << path
          << (encrypt ? " (encrypted)" : "") << Qt::endl;
    if (report.settings)
        m_out << "Exported the settings to " << settings << Qt::endl;
    return Done;
}

// Serves both as the check in run() and as the reader of the value. "3" gives 3; "-2", "x" and a
// missing option give -1.
int AdminTool::passphraseFd() const
{
    bool ok = false;
    const int fd = m_parser.value(PassphraseFdOption).toInt(&ok);
    return ok && fd >= 0 ? fd : -1;
}

// An empty result means that the error has been printed already, so callers return Usage without a
// message of their own. "confirm" is passed on to the terminal prompt only.
std::optional<QString> AdminTool::askPassphrase(const QString& file, bool confirm)
{
    QString error;
    const std::optional<QString> passphrase =
        m_parser.isSet(PassphraseFdOption)
            ? PassphraseInput::fromDescriptor(passphraseFd(), &error)
            : PassphraseInput::fromTerminal(QStringLiteral("Passphrase for %1: ").arg(file), confirm, &error);
    if (!passphrase)
        fail(Usage, error + QStringLiteral("; nothing was written"));
    return passphrase;
}

// Tells two kinds of trouble apart: records that cannot be read are Unusable, while records that
// were read and have faults end as Refused after the full list.
int AdminTool::check()
{
    if (const int exit = needTables(); exit != Done)
        return exit;
    const RecordsReport report = RecordsCheck::run(m_db);
    if (!report.readable)
        return fail(Unusable, QStringLiteral("the records could not be read: %1").arg(report.error));
    m_out << database() << ":" << Qt::endl
          << "  IDE     " << report.subjects << " rows" << Qt::endl
          << "  Answer  " << report.answers << " rows" << Qt::endl
          << "  QUS     " << report.questions << " rows" << Qt::endl
          << "  Theme   " << report.settings << " rows" << Qt::endl;
    if (report.problems.isEmpty()) {
        m_out << "No problems found." << Qt::endl;
        return Done;
    }
    m_out << report.problems.size() << " problem(s):" << Qt::endl;
    for (const QString& problem : report.problems)
        m_out << "  " << problem << Qt::endl;
    // The same status as a refused command, because the exit statuses in the help count "problems
    // found" with it. A script can therefore take Done alone as a clean result.
    return Refused;
}

// Gives an invalid QDateTime for input it does not accept, which run() turns into a usage error. A
// plain date means the start of that day in UTC: 2024-05-01 becomes 2024-05-01 00:00 UTC.
QDateTime AdminTool::since() const
{
    // Strictly ISO: Qt's parser takes any separator, and 1403/05/12 (a solar date) would pass.
    static const QRegularExpression Iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T\\d{2}:\\d{2}(:\\d{2})?Z?)?$"));
    // Trimmed before matching, because the pattern is anchored at both ends and a stray space
    // would fail it.
    const QString given = m_parser.value(SinceOption).trimmed();
    if (!Iso.match(given).hasMatch())
        return {};
    if (const QDate day = QDate::fromString(given, Qt::ISODate); day.isValid())
        return QDateTime(day, QTime(0, 0), Qt::UTC);
    QDateTime time = QDateTime::fromString(given, Qt::ISODate);
    if (time.isValid() && time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC); // written without a zone: UTC, as the trail prints it
    return time;
}

int AdminTool::printAudit()
{
    if (const int exit = needTables(); exit != Done)
        return exit;
    // The trail's table is made by the first workstation that opens the database.
    QSqlQuery present(m_db);
    // to_regclass() gives NULL for a missing table instead of an error. It reads its text as an
    // SQL identifier and would fold an unquoted name to lower case, so both parts go through
    // quote_ident(). Naming current_schema() keeps a table of the same name in another schema from
    // being taken for this one.
    if (!present.prepare(QStringLiteral("SELECT to_regclass(quote_ident(current_schema()) || '.' || "
                                        "quote_ident(?)) IS NOT NULL")))
        return fail(Unusable, present.lastError().text());
    present.addBindValue(AuditTable::Table);
    if (!present.exec() || !present.next())
        return fail(Unusable,
                    QStringLiteral("the audit trail could not be read: %1").arg(present.lastError().text()));
    // A database without a trail is a normal state, so this is an answer on the output stream with
    // status Done and not an error.
    if (!present.value(0).toBool()) {
        m_out << "No audit trail in " << database()
              << " yet: no workstation has opened it since the trail was added." << Qt::endl;
        return Done;
    }
    AuditTrailQuery::Filter filter;
    // Without --code the parser gives an empty string, so the filter's code stays empty.
    filter.code = m_parser.value(CodeOption).trimmed();
    if (m_parser.isSet(SinceOption))
        filter.from = since();
    const StoreResult<QList<AuditEntry>> trail = AuditTrailQuery::read(m_db, filter);
    if (!trail)
        return fail(Unusable,
                    QStringLiteral("the audit trail could not be read: %1").arg(trail.failure().detail));
    // One line per field, so that a value never spills onto the next line.
    const auto cell = [](const QString& value) {
        QString escaped = value;
        // The backslash has to be replaced first. Done last, it would double the backslashes that
        // the other replacements put in, and a tab would come out as \\t, which reads as a
        // backslash and a t.
        escaped.replace(u'\\', QStringLiteral("\\\\"));
        escaped.replace(u'\t', QStringLiteral("\\t"));
        escaped.replace(u'\n', QStringLiteral("\\n"));
        escaped.replace(u'\r', QStringLiteral("\\r"));
        return escaped;
    };
    // Names nine columns. The lines below must keep that number and order, since a reader can only
    // tell the fields apart by counting tabs.
    m_out << "time (UTC)\tworkstation\tsystem user\tserver role\taction\tcode\tfield\told\tnew" << '\n';
    for (const AuditEntry& entry : *trail) {
        // The six columns that all lines of one entry share. The time and the action name are the
        // program's own text and need no escaping; the rest comes from the database and goes
        // through cell().
        const QString head = QStringList{entry.at.toUTC().toString(Qt::ISODate),
                                         cell(entry.workstation),
                                         cell(entry.osUser),
                                         cell(entry.dbRole),
                                         AuditEntry::actionName(entry.action),
                                         cell(entry.code)}
                                 .join(u'\t');
        // An entry without changed fields still gets its line. The head holds five tabs and these
        // three make eight, so the line has nine columns with the last three empty.
        if (entry.changes.isEmpty())
            m_out << head << "\t\t\t" << '\n';
        // One line for each changed field, with the head repeated so that every line can be read
        // or filtered on its own. A value that is absent prints the same as an empty one.
        for (const FieldChange& change : entry.changes)
            m_out << head << '\t' << cell(change.field) << '\t' << cell(change.before.value_or(QString()))
                  << '\t' << cell(change.after.value_or(QString())) << '\n';
    }
    // The lines end in a plain '\n' rather than Qt::endl, which would flush at each of them; a
    // long trail is flushed once, here.
    m_out.flush();
    return Done;
}

} // namespace quorvia
