// The order of a folder's objects: by caption, as the current locale collates text.
#pragma once

#include <QLocale>

#include <vector>

namespace orvo::schema {
class SchemaObject;
}

namespace orvo {

/// Sorts the objects by name, stable, in the order QCollator gives for the locale (the C locale collates as
/// English: it would compare code points). Sort keys are made once per name, into one buffer per thread,
/// and large lists make them on a few threads.
void sortByCaption(std::vector<schema::SchemaObject*>& objects, QLocale locale);

} // namespace orvo
