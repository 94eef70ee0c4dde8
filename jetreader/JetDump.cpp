#include "JetDump.h"

// libmdb's header needs glib's declarations first when compiled as C++.
#include <glib.h>

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>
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
        std::fputc('\t', out);
        writeField(out, field);
    }
    std::fputc('\n', out);
}

// Jet 3 keeps text in a single-byte code page. The header names one for some files; for the
// others the clinics' files are Windows Arabic/Persian.
std::string jet3Charset(const MdbHandle* mdb)
{
    const unsigned codePage = mdb->f->code_page;
    if (codePage >= 1250 && codePage <= 1258)
        return "CP" + std::to_string(codePage);
    return "CP1256";
}

// Finds a user table by name (Access names ignore case); queries are never read.
MdbCatalogEntry* findTable(MdbHandle* mdb, const std::string& name)
{
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && g_ascii_strcasecmp(name.c_str(), entry->object_name) == 0)
            return entry;
    }
    return nullptr;
}

bool dumpTable(MdbHandle* mdb, const std::string& name, long rowLimit, std::FILE* out)
{
    writeLine(out, "table", {name});
    MdbCatalogEntry* entry = findTable(mdb, name);
    if (!entry) {
        std::fputs("missing\n", out);
        return true;
    }
    Table table(mdb_read_table(entry));
    if (!table)
        return false;
    if (!mdb_read_columns(table.get()))
        return false;

    const unsigned columnCount = table->num_cols;
    std::vector<std::string> names;
    // Each bound buffer must hold bind_size bytes: libmdb copies up to that much into it.
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(mdb->bind_size + 1, '\0'));
    std::vector<int> lengths(columnCount, 0);
    for (unsigned i = 0; i < columnCount; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        names.emplace_back(column->name);
        mdb_bind_column(table.get(), int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    writeLine(out, "columns", names);

    mdb_rewind_table(table.get());
    std::vector<std::string> values(columnCount);
    for (long row = 0; rowLimit < 0 || row < rowLimit; ++row) {
        if (!mdb_fetch_row(table.get()))
            break;
        for (unsigned i = 0; i < columnCount; ++i) {
            std::vector<char>& buffer = buffers[i];
            buffer.back() = '\0';
            values[i].assign(buffer.data());
        }
        writeLine(out, "row", values);
    }
    std::fputs("end\n", out);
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
    if (got < 0x20 || header[0] != 0 || header[1] != 1 || header[2] != 0 || header[3] != 0)
        return NotJet;
    if (std::memcmp(header + 4, "Standard ACE DB", 16) == 0)
        return Unsupported;
    if (std::memcmp(header + 4, "Standard Jet DB", 16) != 0)
        return NotJet;
    return got == sizeof header ? Ok : ReadFailed;
}

} // namespace

void writeField(std::FILE* out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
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
    // Text comes out as UTF-8 only when nothing in the environment asks for another charset.
    unsetenv("MDBICONV");

    const int kind = headerKind(request.path);
    if (kind != Ok)
        return kind;
    Handle mdb(mdb_open(request.path.c_str(), MDB_NOFLAGS));
    if (!mdb)
        return NotJet;
    const unsigned version = mdb->f->jet_version;
    if (version != MDB_VER_JET3 && version != MDB_VER_JET4)
        return Unsupported;
    if (version == MDB_VER_JET3) {
        setenv("MDB_JET3_CHARSET", jet3Charset(mdb.get()).c_str(), 1);
        mdb_iconv_close(mdb.get());
        mdb_iconv_init(mdb.get());
    }
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_ANY))
        return ReadFailed;

    std::fputs("quorviajet\t1\n", out);
    writeLine(out, "format", {version == MDB_VER_JET3 ? "jet3" : "jet4"});
    for (const std::string& name : request.tables)
        if (!dumpTable(mdb.get(), name, request.rowLimit, out))
            return ReadFailed;
    std::fputs("done\n", out);
    return std::fflush(out) == 0 ? Ok : ReadFailed;
}

} // namespace jetdump
