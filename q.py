import ctypes
s=ctypes.CDLL("libSDL2-2.0.so.0")
class R(ctypes.Structure): _fields_=[("x",ctypes.c_int),("y",ctypes.c_int),("w",ctypes.c_int),("h",ctypes.c_int)]
class M(ctypes.Structure): _fields_=[("f",ctypes.c_uint32),("w",ctypes.c_int),("h",ctypes.c_int),("r",ctypes.c_int),("d",ctypes.c_void_p)]
print(s.SDL_Init(0x20))
n=s.SDL_GetNumVideoDisplays(); print("displays",n)
for i in range(n):
    r=R(); s.SDL_GetDisplayBounds(i,ctypes.byref(r)); m=M(); s.SDL_GetDesktopDisplayMode(i,ctypes.byref(m)); print(i,r.x,r.y,r.w,r.h,m.w,m.h)
