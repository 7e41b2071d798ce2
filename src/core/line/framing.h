#pragma once

// How a line puts its frames on the bytes: Modbus RTU frames (address, PDU, CRC; the serial
// port, RTU over TCP, RFC 2217), or Modbus TCP's MBAP header before the PDU (mbap.h).
enum class Framing { Rtu, Mbap };
