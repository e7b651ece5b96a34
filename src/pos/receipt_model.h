#pragma once

namespace platform {
class InstallRoot;
}

namespace pos {

// How this terminal prints a sale's receipt (MODELOCUPOM of FORMVENDAS in
// ConfigZoz.ini): the text lines when the sale is printed, or the A4 note
// when it is closed.
enum class ReceiptModel { Text, A4 };

// Anything but 1 reads as the text receipt.
ReceiptModel readReceiptModel(const platform::InstallRoot& root);

} // namespace pos
