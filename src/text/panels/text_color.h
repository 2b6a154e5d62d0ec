#pragma once

namespace ember {

/// The colours of a text panel's lines.
enum class TextColor {
    Normal = 0,  ///< Dark plum.
    Black = 1,
    Chosen = 2,  ///< Red, and throbbing.
    White = 3,
    Cyan = 4,
};

}  // namespace ember
