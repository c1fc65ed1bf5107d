#pragma once

// Authored files name their fields by hand, so a member that nothing reads is a typing mistake
// that would otherwise leave a field at its default without a word. These walk a template, a
// scene or a data asset as it is loaded and log one warning per such member, naming the file,
// the object's path inside it and the member. Stored files (the save document, saved data)
// keep ignoring unknown members silently: another version of the program may have written them.

#include <string>

#include "engine/reflect/reflect.h"

namespace engine {

void WarnUnreadMembersOfTemplate(const Json& root, const std::string& file);
void WarnUnreadMembersOfScene(const Json& scene, const std::string& file);
// `json` has been read into a data asset of `type`; its "type" member names the type.
void WarnUnreadMembersOfAsset(const TypeInfo& type, const Json& json, const std::string& file);

}  // namespace engine
