// SDL's functions as the window and its voice call them: through a table
// filled when libSDL2 is loaded at run time, so that the programs are not
// linked with the library and its fifty-odd libraries are loaded on the
// thread that opens the window, beside the program's start, instead of
// before main. Every file of this folder that calls SDL includes this
// header after its others; below it SDL_Xxx(…) calls the table's Xxx.
// Nothing may be called before LoadSdl has returned true.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

// The functions of the table, by their names without "SDL_".
#define VELTA_SDL_FUNCTIONS(X)                                                                                  \
  X(ClearQueuedAudio) X(CloseAudioDevice) X(ConvertPixels) X(CreateRGBSurfaceWithFormat) X(CreateWindow)       \
  X(DestroyWindow) X(FillRect) X(FreeSurface) X(GetCurrentVideoDriver) X(GetDisplayUsableBounds) X(GetError)   \
  X(GetGlobalMouseState) X(GetMouseFocus) X(GetMouseState) X(GetWindowFlags) X(GetWindowPosition)              \
  X(GetWindowSize) X(GetWindowSurface) X(GetWindowWMInfo) X(HasEvents) X(InitSubSystem) X(LockSurface)         \
  X(MapRGB) X(OpenAudioDevice) X(PauseAudioDevice) X(PeepEvents) X(PumpEvents) X(PushEvent) X(QueueAudio)      \
  X(Quit) X(QuitSubSystem) X(RegisterEvents) X(SetHint) X(SetHintWithPriority) X(SetWindowFullscreen)          \
  X(SetWindowMinimumSize) X(ShowCursor) X(ShowWindow) X(StartTextInput) X(TLSCleanup) X(UnlockSurface)         \
  X(UpdateWindowSurface) X(UpdateWindowSurfaceRects) X(WaitEventTimeout) X(WasInit) X(iconv_close)             \
  X(iconv_open)

namespace velta::platform::sdl2 {

// SDL_Xxx as the loaded library has it, with the type SDL's headers give it.
struct SdlApi {
#define VELTA_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  VELTA_SDL_FUNCTIONS(VELTA_SDL_MEMBER)
#undef VELTA_SDL_MEMBER
};
extern SdlApi sdlApi;

// The file name under which libSDL2 is loaded.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Loads libSDL2 and fills the table, once for the process (later calls
// give the first answer); safe on any thread. False, with why in `why`
// (the loader's message, or the function that is missing), when the
// library cannot be loaded or lacks a function of the table; then no SDL
// function may be called.
bool LoadSdl(std::string& why);

}  // namespace velta::platform::sdl2

#define SDL_ClearQueuedAudio ::velta::platform::sdl2::sdlApi.ClearQueuedAudio
#define SDL_CloseAudioDevice ::velta::platform::sdl2::sdlApi.CloseAudioDevice
#define SDL_ConvertPixels ::velta::platform::sdl2::sdlApi.ConvertPixels
#define SDL_CreateRGBSurfaceWithFormat ::velta::platform::sdl2::sdlApi.CreateRGBSurfaceWithFormat
#define SDL_CreateWindow ::velta::platform::sdl2::sdlApi.CreateWindow
#define SDL_DestroyWindow ::velta::platform::sdl2::sdlApi.DestroyWindow
#define SDL_FillRect ::velta::platform::sdl2::sdlApi.FillRect
#define SDL_FreeSurface ::velta::platform::sdl2::sdlApi.FreeSurface
#define SDL_GetCurrentVideoDriver ::velta::platform::sdl2::sdlApi.GetCurrentVideoDriver
#define SDL_GetDisplayUsableBounds ::velta::platform::sdl2::sdlApi.GetDisplayUsableBounds
#define SDL_GetError ::velta::platform::sdl2::sdlApi.GetError
#define SDL_GetGlobalMouseState ::velta::platform::sdl2::sdlApi.GetGlobalMouseState
#define SDL_GetMouseFocus ::velta::platform::sdl2::sdlApi.GetMouseFocus
#define SDL_GetMouseState ::velta::platform::sdl2::sdlApi.GetMouseState
#define SDL_GetWindowFlags ::velta::platform::sdl2::sdlApi.GetWindowFlags
#define SDL_GetWindowPosition ::velta::platform::sdl2::sdlApi.GetWindowPosition
#define SDL_GetWindowSize ::velta::platform::sdl2::sdlApi.GetWindowSize
#define SDL_GetWindowSurface ::velta::platform::sdl2::sdlApi.GetWindowSurface
#define SDL_GetWindowWMInfo ::velta::platform::sdl2::sdlApi.GetWindowWMInfo
#define SDL_HasEvents ::velta::platform::sdl2::sdlApi.HasEvents
#define SDL_InitSubSystem ::velta::platform::sdl2::sdlApi.InitSubSystem
#define SDL_LockSurface ::velta::platform::sdl2::sdlApi.LockSurface
#define SDL_MapRGB ::velta::platform::sdl2::sdlApi.MapRGB
#define SDL_OpenAudioDevice ::velta::platform::sdl2::sdlApi.OpenAudioDevice
#define SDL_PauseAudioDevice ::velta::platform::sdl2::sdlApi.PauseAudioDevice
#define SDL_PeepEvents ::velta::platform::sdl2::sdlApi.PeepEvents
#define SDL_PumpEvents ::velta::platform::sdl2::sdlApi.PumpEvents
#define SDL_PushEvent ::velta::platform::sdl2::sdlApi.PushEvent
#define SDL_QueueAudio ::velta::platform::sdl2::sdlApi.QueueAudio
#define SDL_Quit ::velta::platform::sdl2::sdlApi.Quit
#define SDL_QuitSubSystem ::velta::platform::sdl2::sdlApi.QuitSubSystem
#define SDL_RegisterEvents ::velta::platform::sdl2::sdlApi.RegisterEvents
#define SDL_SetHint ::velta::platform::sdl2::sdlApi.SetHint
#define SDL_SetHintWithPriority ::velta::platform::sdl2::sdlApi.SetHintWithPriority
#define SDL_SetWindowFullscreen ::velta::platform::sdl2::sdlApi.SetWindowFullscreen
#define SDL_SetWindowMinimumSize ::velta::platform::sdl2::sdlApi.SetWindowMinimumSize
#define SDL_ShowCursor ::velta::platform::sdl2::sdlApi.ShowCursor
#define SDL_ShowWindow ::velta::platform::sdl2::sdlApi.ShowWindow
#define SDL_StartTextInput ::velta::platform::sdl2::sdlApi.StartTextInput
#define SDL_TLSCleanup ::velta::platform::sdl2::sdlApi.TLSCleanup
#define SDL_UnlockSurface ::velta::platform::sdl2::sdlApi.UnlockSurface
#define SDL_UpdateWindowSurface ::velta::platform::sdl2::sdlApi.UpdateWindowSurface
#define SDL_UpdateWindowSurfaceRects ::velta::platform::sdl2::sdlApi.UpdateWindowSurfaceRects
#define SDL_WaitEventTimeout ::velta::platform::sdl2::sdlApi.WaitEventTimeout
#define SDL_WasInit ::velta::platform::sdl2::sdlApi.WasInit
#define SDL_iconv_close ::velta::platform::sdl2::sdlApi.iconv_close
#define SDL_iconv_open ::velta::platform::sdl2::sdlApi.iconv_open
