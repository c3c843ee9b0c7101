// Windows only: UTF-8 text to and from the UTF-16 of the wide-character API.
#ifndef QUARN_PLATFORM_WIN32_TEXT_H
#define QUARN_PLATFORM_WIN32_TEXT_H

#include <string>

namespace quarn::platform {

std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const wchar_t* wide);

}  // namespace quarn::platform

#endif
