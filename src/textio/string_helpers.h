// String helpers of the text rules; positions count from 1. The error cases
// end the program with "Illegal function call".
#pragma once

#include <string>
#include <string_view>

namespace korvel {

std::string capitalise(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
std::string blanks(int n);
std::string left(std::string_view s, int n);
std::string right(std::string_view s, int n);
std::string middle(std::string_view s, int start, int length = 32767);
int find(std::string_view s, std::string_view t);
int compare(std::string_view a, std::string_view b);  // <0, 0, >0

}  // namespace korvel
