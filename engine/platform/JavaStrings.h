// Text between UTF-8 (ours) and Java strings (UTF-16). JNI's own "UTF" calls use
// modified UTF-8, which differs for NUL and characters beyond U+FFFF and may abort
// the VM on ill-formed input, so the bridge converts through UTF-16 itself.
#pragma once

#include <string>
#include <string_view>

#include <jni.h>

namespace engine {

// Ill-formed UTF-8 becomes U+FFFD; characters beyond U+FFFF become surrogate pairs.
std::u16string Utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// A local reference to a new String; null when the VM is out of memory (exception cleared).
jstring ToJavaString(JNIEnv* env, std::string_view text);
// Null gives an empty text.
std::string FromJavaString(JNIEnv* env, jstring text);

} // namespace engine
