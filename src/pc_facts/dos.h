// The DOS services of interrupt 21h the program calls: the function in AH.
#pragma once

#include <stdint.h>

namespace pc_facts {

constexpr uint8_t DOS_VECTOR = 0x21;
constexpr uint8_t CRITICAL_ERROR_VECTOR = 0x24; // DOS calls it when a disk cannot be read
constexpr uint8_t DOS_SET_VECTOR = 0x25;       // AL vector, DS:DX handler
constexpr uint8_t DOS_GET_VECTOR = 0x35;       // AL vector; returns ES:BX
constexpr uint8_t DOS_READ_FROM_HANDLE = 0x3F; // BX handle, CX count, DS:DX buffer; returns AX read
constexpr uint8_t DOS_WRITE_TO_HANDLE = 0x40;  // BX handle, CX count, DS:DX bytes
constexpr uint8_t DOS_TERMINATE = 0x4C;        // AL return code
constexpr uint16_t DOS_STANDARD_OUTPUT = 1;    // the handle
constexpr uint16_t DOS_FIRST_FILE_HANDLE = 5;  // after the five standard ones: a program's first open file

} // namespace pc_facts
