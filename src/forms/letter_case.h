#pragma once

class QLineEdit;

namespace forms {

enum class LetterCase { Upper, Lower };

// Rewrites the box's text in the letter case, keeping the cursor where it
// was; true when the text changed.
bool putInLetterCase(QLineEdit* edit, LetterCase letterCase);

// From now on every letter typed into the box takes the letter case.
void keepInLetterCase(QLineEdit* edit, LetterCase letterCase);

} // namespace forms
