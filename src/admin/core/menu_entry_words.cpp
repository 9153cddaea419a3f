/*
 * Converts a menu entry's text from CP866 to UTF-8, then trims the blanks around it.
 */
#include "admin/core/menu_entry_words.h"

#include "admin/core/source_text.h"
#include "base/cp866.h"

namespace exam::admin {

std::string EntryWords(int entry, const MenuLabels& labels) {
  const std::string entryText = Cp866ToUtf8(MenuEntryText(entry, labels));
  return std::string(TrimBlanks(entryText));
}

}  // namespace exam::admin
