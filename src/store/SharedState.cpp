#include "store/SharedState.h"

#include "store/RecordSource.h"
#include "store/Schema.h"
#include "store/StoreError.h"

namespace store {

void openRecordSources(SharedState& state, const QString& path) {
    const std::pair<RecordSource*, QString> sources[] = {
        {state.Data2, ServiceTable}, {state.Data1, ServiceTable}, {state.Data3, QuoteTable}, {state.Data4, VisitTable}};
    for (const auto& [source, table] : sources) {
        source->setDatabaseName(path);
        source->setRecordSource(table);
        // The rows are read when first needed: the day's row source reads them at once, the notebooks not yet
        // shown when they are.
        source->RefreshLater();
        // Every field the notebooks bind to must be there.
        const QStringList present = source->fieldNames();
        for (const FieldDef& field : findTable(table)->fields)
            if (!present.contains(field.name, Qt::CaseInsensitive))
                throw StoreError(ErrNoSuchField, field.name);
    }
}

} // namespace store
