#pragma once

#include "statement.h"

#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace data {

// What preparing a statement's text yields: the engine's handle and how the
// statement, its parameters and its columns are described. A statement
// builds one, or reuses one its database kept (StatementCache).
struct PreparedStatement {
    // Owned storage for the values an XSQLDA points at.
    struct Sqlda {
        explicit Sqlda(int n);
        ~Sqlda() { std::free(da); }
        Sqlda(const Sqlda&) = delete;
        Sqlda& operator=(const Sqlda&) = delete;

        // Points every variable at owned storage of its described size.
        void allocate();

        XSQLDA* da = nullptr;
        std::vector<std::vector<char>> buffers;
        std::vector<short> nulls;
    };
    // Freed however the statement ends, a failed prepare or describe included.
    struct Handle {
        Handle() = default;
        ~Handle();
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        isc_stmt_handle value = 0;
    };
    // A parameter as the database describes it, whatever was bound to it last.
    struct Parameter {
        short type = 0; // SQL_* without the nullable bit
        short subType = 0;
        short scale = 0;
        short length = 0;
        bool bound = false;
    };

    Handle handle;
    int statementType = 0;
    std::unique_ptr<Sqlda> in;
    std::unique_ptr<Sqlda> out;
    std::vector<Parameter> parameters;
    std::vector<ColumnInfo> columns;
};

} // namespace data
