/*
 * Dumps chosen tables of an Access Jet 3 or Jet 4 database through libmdb as lines of
 * tab-separated, escaped fields. dump() checks the header, opens the file, reads the catalog and
 * then writes the tables one by one. For Jet 3 it may first make an extra pass over the same rows
 * to choose the text's code page. Both passes go through readTable(), which hands columns and rows
 * to callbacks. The conversion settings live in environment variables, so they apply to the whole
 * process.
 */
#include "JetDump.h"

#include "Jet3Charset.h"

// libmdb's header needs glib's declarations first when compiled as C++.
#include <glib.h>

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace jetdump {

namespace {

struct HandleCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;

struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

void writeLine(std::FILE* out, const char* tag, const std::vector<std::string>& fields)
{
    std::fputs(tag, out);
    for (const std::string& field : fields) {
        // The tab stands before each field, so a line without fields is just its tag. writeField()
        // escapes tabs and line ends inside values, which keeps one record on one line.
        std::fputc('\t', out);
        writeField(out, field);
    }
    std::fputc('\n', out);
}

// Finds a user table by name (Access names ignore case); queries are never read.
MdbCatalogEntry* findTable(MdbHandle* mdb, const std::string& name)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        // Only ASCII letters are folded; other bytes must match exactly.
        if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(name.c_str(), entry->object_name) == 0)
            return entry;
    }
    return nullptr;
}

// Missing is an ordinary outcome that the dump notes before going on, while Failed ends the whole
// dump.
enum class TableRead { Read, Missing, Failed };

// What reading a table reports: its columns (names and whether each holds text), then each row.
struct TableVisitor {
    std::function<void(const std::vector<std::string>& names, const std::vector<bool>& text)> columns;
    std::function<bool(const std::vector<std::string>& values)> row; // false: enough rows
};

// Calls columns once, before any row, even when the table has no rows. A negative rowLimit means
// no limit and 0 means no rows; the row callback can also stop the reading early, which still
// counts as Read.
TableRead readTable(MdbHandle* mdb, const std::string& name, long rowLimit, const TableVisitor& visit)
{
    MdbCatalogEntry* entry = findTable(mdb, name);
    if (!entry)
        return TableRead::Missing;
    Table table(mdb_read_table(entry));
    if (!table)
        return TableRead::Failed;
    if (!mdb_read_columns(table.get()))
        return TableRead::Failed;

    const unsigned columnCount = table->num_cols;
    std::vector<std::string> names;
    std::vector<bool> text;
    // Each bound buffer must hold bind_size bytes: libmdb copies up to that much into it.
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(mdb->bind_size + 1, '\0'));
    // libmdb keeps the raw buffer and length addresses bound below, so both vectors get their full
    // size first and must not grow afterwards.
    std::vector<int> lengths(columnCount, 0);
    for (unsigned i = 0; i < columnCount; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names.emplace_back(column->name);
        text.push_back(column->col_type == MDB_TEXT || column->col_type == MDB_MEMO);
        mdb_bind_column(table.get(), int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    visit.columns(names, text);

    mdb_rewind_table(table.get());
    std::vector<std::string> values(columnCount);
    for (long row = 0; rowLimit < 0 || row < rowLimit; ++row) {
        if (!mdb_fetch_row(table.get()))
            break;
        for (unsigned i = 0; i < columnCount; ++i) {
            std::vector<char>& buffer = buffers[i];
            // The spare last byte is reset for each row, so assign() stops within the buffer even
            // when a value fills it.
            buffer.back() = '\0';
            values[i].assign(buffer.data());
        }
        if (!visit.row(values))
            break;
    }
    return TableRead::Read;
}

bool dumpTable(MdbHandle* mdb, const std::string& name, long rowLimit, std::FILE* out)
{
    writeLine(out, "table", {name});
    const TableRead read = readTable(mdb, name, rowLimit,
                                     {[out](const std::vector<std::string>& names, const std::vector<bool>&) {
                                          writeLine(out, "columns", names);
                                      },
                                      [out](const std::vector<std::string>& values) {
                                          writeLine(out, "row", values);
                                          return true;
                                      }});
    if (read == TableRead::Missing)
        std::fputs("missing\n", out);
    else if (read == TableRead::Read)
        std::fputs("end\n", out);
    return read != TableRead::Failed;
}

// libmdb converts Jet 3 text from the code page named in MDB_JET3_CHARSET to MDBICONV (UTF-8
// when unset) as it reads it.
void convertJet3Text(MdbHandle* mdb, const char* from, const char* to)
{
    setenv("MDB_JET3_CHARSET", from, 1);
    if (to)
        setenv("MDBICONV", to, 1);
    else
        unsetenv("MDBICONV");
    // mdb_iconv_init() builds the converters from the environment, so new settings take effect
    // only after a close and reopen.
    mdb_iconv_close(mdb);
    mdb_iconv_init(mdb);
}

// Reads the text of the asked tables as stored (byte for byte) to choose its code page.
bool chooseJet3Charset(MdbHandle* mdb, const Request& request, std::string* charset)
{
    // With header code page 1252, the bytes D3 E1 C7 E3 form an Arabic word and give CP1256, a
    // lone E9 gives CP1252, and pure ASCII text gives CP1256.
    Jet3Charset choice(mdb->f->code_page);
    if (!choice.decided()) {
        // Converting ISO-8859-1 to itself leaves every byte as stored, which the byte classes in
        // Jet3Charset need.
        convertJet3Text(mdb, "ISO-8859-1", "ISO-8859-1");
        for (const std::string& name : request.tables) {
            std::vector<bool> text;
            const TableRead read = readTable(
                mdb, name, request.rowLimit,
                {[&text](const std::vector<std::string>&, const std::vector<bool>& isText) { text = isText; },
                 [&](const std::vector<std::string>& values) {
                     for (size_t i = 0; i < values.size(); ++i)
                         if (text[i])
                             choice.see(values[i]);
                     return !choice.decided();
                 }});
            if (read == TableRead::Failed)
                return false;
            if (choice.decided())
                break;
        }
    }
    *charset = choice.name();
    return true;
}

// libmdb opens files by trusting their first page; look at it first.
int headerKind(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return NotJet;
    char header[MDB_PGSIZE];
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // The minimum of 0x20 bytes covers the four leading bytes and the 16-byte name compared below,
    // which includes its terminating zero.
    if (got < 0x20 || header[0] != 0 || header[1] != 1 || header[2] != 0 || header[3] != 0)
        return NotJet;
    if (std::memcmp(header + 4, "Standard ACE DB", 16) == 0)
        return Unsupported;
    if (std::memcmp(header + 4, "Standard Jet DB", 16) != 0)
        return NotJet;
    // A file with the right name but less than one page is reported as a failed read, not as a
    // foreign format.
    return got == sizeof header ? Ok : ReadFailed;
}

} // namespace

void writeField(std::FILE* out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        // The backslash is doubled so that a tab, written as \t, differs from a backslash followed
        // by the letter t, written as \\t.
        case '\\':
            std::fputs("\\\\", out);
            break;
        case '\t':
            std::fputs("\\t", out);
            break;
        case '\n':
            std::fputs("\\n", out);
            break;
        case '\r':
            std::fputs("\\r", out);
            break;
        default:
            std::fputc(c, out);
        }
    }
}

int dump(const Request& request, std::FILE* out)
{
    // Text comes out as UTF-8 only when nothing in the environment asks for another charset;
    // Jet 3 names are read in Windows-1256 until the text's code page is chosen.
    unsetenv("MDBICONV");
    setenv("MDB_JET3_CHARSET", "CP1256", 1);

    const int kind = headerKind(request.path);
    if (kind != Ok)
        return kind;
    Handle mdb(mdb_open(request.path.c_str(), MDB_NOFLAGS));
    if (!mdb)
        return NotJet;
    const unsigned version = mdb->f->jet_version;
    if (version != MDB_VER_JET3 && version != MDB_VER_JET4)
        return Unsupported;
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.get());
    // For Jet 3 the catalog is read before the code page is chosen, so findTable() compares with
    // the same Windows-1256 table names in both passes.
    if (!mdb_read_catalog(mdb.get(), MDB_ANY))
        return ReadFailed;
    if (version == MDB_VER_JET3) {
        std::string charset;
        if (!chooseJet3Charset(mdb.get(), request, &charset))
            return ReadFailed;
        convertJet3Text(mdb.get(), charset.c_str(), nullptr);
    }

    // Nothing is written before this point, so the failures above leave the output untouched.
    std::fputs("quorviajet\t1\n", out);
    writeLine(out, "format", {version == MDB_VER_JET3 ? "jet3" : "jet4"});
    for (const std::string& name : request.tables)
        if (!dumpTable(mdb.get(), name, request.rowLimit, out))
            return ReadFailed;
    // Reached only when no table failed, so a dump without this line is incomplete.
    std::fputs("done\n", out);
    return std::fflush(out) == 0 ? Ok : ReadFailed;
}

} // namespace jetdump
