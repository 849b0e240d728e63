// Access databases (.mdb, .accdb), read through mdbtools' SQL library.

#include "platform/office/OfficeBackends.h"

#include "platform/services/Paths.h"

#include <glib.h>
#include <mdbsql.h>

#include <cctype>
#include <memory>

namespace {

// The mdbtools functions the query uses. libmdbsql, and libmdb it needs,
// are loaded at the first database read (SharedLibrary.h) rather than with
// every start of the program.
#define ZEL_MDB_FUNCTIONS(X) \
    X(mdb_sql_init) X(mdb_sql_open) X(mdb_sql_run_query) X(mdb_sql_fetch_row) X(mdb_sql_reset) X(mdb_sql_exit) \
    X(mdb_set_date_fmt) X(mdb_set_shortdate_fmt)

// One function pointer per mdbtools function listed above, filled in by Bind from the loaded
// library through the shared-library macros.
struct TMdbApi {
    ZEL_MDB_FUNCTIONS(ZEL_SHARED_FUNCTION)
    void Bind(TSharedFunctions& Lib) { ZEL_MDB_FUNCTIONS(ZEL_SHARED_BIND) }
};

// mdbtools; an office error naming it when it cannot be loaded.
const TMdbApi& Mdb() { return OfficeLibrary<TMdbApi>("libmdbsql.so.3", "Access database"); }

// Deleter that lets the unique_ptr end the MdbSQL session with mdb_sql_exit however QueryDatabase
// is left.
struct TSqlCloser {
    void operator()(MdbSQL* sql) const { Mdb().mdb_sql_exit(sql); }
};

// True only if, after leading whitespace, the text starts with the six letters of select in any
// case and a whitespace character follows. "  Select *" passes; "selected" fails at the d;
// "select" alone fails because nothing follows it.
bool IsSelect(const std::string& SQL)
{
    std::size_t i = 0;
    while (i < SQL.size() && std::isspace(static_cast<unsigned char>(SQL[i]))) ++i;
    static const char Word[] = "select";
    for (std::size_t k = 0; k < 6; ++k, ++i)
        if (i >= SQL.size() || std::tolower(static_cast<unsigned char>(SQL[i])) != Word[k]) return false;
    return i < SQL.size() && std::isspace(static_cast<unsigned char>(SQL[i]));
}

} // namespace

// Wraps the name in brackets. It refuses an empty name, control characters below 0x20, ']' (which
// would close the bracket early) and ';'. "Orders 2" gives "[Orders 2]".
std::string QuoteTableName(const std::string& Table)
{
    bool bad = Table.empty();
    for (unsigned char c : Table) bad = bad || c < 0x20 || c == ']' || c == ';';
    if (bad) throw EOfficeError("Invalid table name \"" + Table + "\"");
    return "[" + Table + "]";
}

// Each step runs in order: SELECT check, file check, library load, session, open, date formats,
// query, column names, then rows under three limits. The session is closed by TSqlCloser on every
// way out of the function.
TQueryResult QueryDatabase(const std::string& FileName, const std::string& SQL, int MaxRecords, long long MaxCells,
                           std::size_t MaxTextBytes)
{
    // The library's other statements ("connect to", "list tables") would
    // open other files or print; only a query is run.
    if (!IsSelect(SQL)) OfficeFail("Only a SELECT query is run on a database (\"" + SQL + "\")", FileName);
    if (!FileExists(FileName)) OfficeFail("File not found", FileName);
    const TMdbApi& mdb = Mdb();
    std::unique_ptr<MdbSQL, TSqlCloser> sql(mdb.mdb_sql_init());
    if (!sql) OfficeFail("Cannot open the database", FileName);
    // mdb_sql_open takes a char* here, so it gets a writable NUL-terminated copy of the name.
    std::vector<char> name(FileName.begin(), FileName.end());
    name.push_back('\0');
    if (!mdb.mdb_sql_open(sql.get(), name.data()) || !sql->mdb) OfficeFail("Cannot open the database", FileName);
    // Dates come out as text in year-month-day order, with 24-hour time for full dates.
    mdb.mdb_set_date_fmt(sql->mdb, "%Y-%m-%d %H:%M:%S");
    mdb.mdb_set_shortdate_fmt(sql->mdb, "%Y-%m-%d");

    mdb.mdb_sql_run_query(sql.get(), SQL.c_str());
    // The message is copied out before mdb_sql_reset, which runs on every exit once a query has
    // started.
    if (mdb_sql_has_error(sql.get())) {
        const std::string msg = mdb_sql_last_error(sql.get());
        mdb.mdb_sql_reset(sql.get());
        OfficeFail("Query failed (" + msg + ")", FileName);
    }
    // Without a current table there is nothing to fetch rows from.
    if (!sql->cur_table) {
        mdb.mdb_sql_reset(sql.get());
        OfficeFail("Query failed", FileName);
    }
    TQueryResult result;
    // A missing column or name gives an empty field name, so Fields keeps one entry per column.
    for (unsigned i = 0; i < sql->num_columns; ++i) {
        auto* col = static_cast<MdbSQLColumn*>(g_ptr_array_index(sql->columns, i));
        result.Fields.emplace_back(col && col->name ? col->name : "");
    }
    // The query has bound one text buffer per column (bound_values).
    long long cells = 0;
    std::size_t textBytes = 0;
    // Resets the session before reporting which limit was passed.
    const auto refuse = [&](const std::string& What) {
        mdb.mdb_sql_reset(sql.get());
        OfficeFail("The query gives more than " + What, FileName);
    };
    while (mdb.mdb_sql_fetch_row(sql.get(), sql->cur_table)) {
        // The check runs when one more row arrives, so exactly MaxRecords rows are accepted. With
        // MaxRecords 100, fetching row 101 finds 100 stored and refuses.
        if (static_cast<int>(result.Records.size()) >= MaxRecords) refuse(std::to_string(MaxRecords) + " records");
        cells += sql->num_columns;
        // Cells are counted before the row is stored. With 3 columns and MaxCells 10, the fourth
        // row brings the count to 12 and is refused.
        if (cells > MaxCells) refuse(std::to_string(MaxCells) + " values");
        std::vector<std::string>& rec = result.Records.emplace_back();
        for (unsigned i = 0; i < sql->num_columns; ++i) {
            // A column past the bound buffers, or a null buffer, gives an empty value.
            const char* v = i < sql->bound_values->len ? static_cast<const char*>(g_ptr_array_index(sql->bound_values, i))
                                                        : nullptr;
            rec.emplace_back(v ? v : "");
            textBytes += rec.back().size();
        }
        // The running total covers all rows so far and is checked once per complete row.
        if (textBytes > MaxTextBytes) refuse(std::to_string(MaxTextBytes) + " bytes of text");
    }
    mdb.mdb_sql_reset(sql.get());
    return result;
}
