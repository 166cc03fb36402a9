// The PC as the DOS host reaches it: software interrupts with the registers
// they take and give, memory outside the data segment, and I/O ports.
// The program runs in real mode with a code segment (CS) and a data segment
// (a small-model .EXE program): every object pointer is an offset in the
// data segment, which DS, ES and SS all name, and every function pointer an
// offset in the code segment.
#ifndef TOLVANE_HOST_DOS_MACHINE_H_
#define TOLVANE_HOST_DOS_MACHINE_H_

#include <cstdint>

namespace pc {

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  bool carry = false;  // the carry and zero flags as the interrupt left them
  bool zero = false;
};

// Calls software interrupt N. Whatever it does to BP, to the upper halves
// of the 32-bit registers or to the direction flag is undone.
template <uint8_t N>
inline void Interrupt(Registers& r) {
  uint32_t a = r.ax, b = r.bx, c = r.cx, d = r.dx, s = r.si, di = r.di;
  bool carry = false, zero = false;
  asm volatile(
      "pushl %%ebp\n\t"
      "clc\n\t"
      "int %[n]\n\t"
      "popl %%ebp\n\t"
      "cld"
      : "+a"(a), "+b"(b), "+c"(c), "+d"(d), "+S"(s), "+D"(di), "=@ccc"(carry), "=@ccz"(zero)
      : [n] "i"(N)
      : "memory");
  r.ax = static_cast<uint16_t>(a);
  r.bx = static_cast<uint16_t>(b);
  r.cx = static_cast<uint16_t>(c);
  r.dx = static_cast<uint16_t>(d);
  r.si = static_cast<uint16_t>(s);
  r.di = static_cast<uint16_t>(di);
  r.carry = carry;
  r.zero = zero;
}

// Short forms for the registers' halves.
constexpr uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }
constexpr uint8_t High(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint8_t Low(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }

// The offset of an object in the data segment.
inline uint16_t Offset(const void* p) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p));
}

inline uint8_t PeekByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline uint16_t PeekWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

inline uint32_t PeekLong(uint16_t segment, uint16_t offset) {
  uint32_t value;
  asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

// Copies bytes from the data segment to segment:offset (an even count
// goes by words, as video memory likes it best).
inline void CopyOut(uint16_t segment, uint16_t offset, const void* from, uint16_t bytes) {
  uint32_t di = offset, si = Offset(from), count = bytes / 2u;
  asm volatile(
      "pushw %%es\n\t"
      "movw %w3, %%es\n\t"
      "rep movsw\n\t"
      "popw %%es"
      : "+D"(di), "+S"(si), "+c"(count)
      : "r"(segment)
      : "memory");
}

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

inline void OutByte(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// Sets the vector of interrupt number to a handler in the code segment:
// DOS takes the vector from DS:DX, so DS names the code segment meanwhile.
inline void SetVector(uint8_t number, void (*handler)()) {
  uint32_t ax = Word(0x25, number), dx = reinterpret_cast<uintptr_t>(handler);
  asm volatile(
      "pushl %%ebp\n\t"
      "pushw %%ds\n\t"
      "pushw %%cs\n\t"
      "popw %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds\n\t"
      "popl %%ebp\n\t"
      "cld"
      : "+a"(ax), "+d"(dx)
      :
      : "memory");
}

}  // namespace pc

#endif  // TOLVANE_HOST_DOS_MACHINE_H_
