#pragma once

#include "forms/search_outputs.h"

namespace data {
class DataModule;
}

namespace purchasing {

// Which document of a consignment: what was consigned (pprConsignacao) or
// its settlement (pprBxConsig).
enum class ConsignmentDocument { Consigned, Settled };

// Lays out the document over the consignment's items under its head and
// shows it as `outputs` says (the preview by default).
void printConsignment(data::DataModule& server, qint64 consignment, ConsignmentDocument document,
                      const forms::SearchOutputs& outputs, QWidget* parent);

} // namespace purchasing
