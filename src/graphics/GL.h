/*
 * Keeps the GL functions in one list macro that is expanded with different X macros, so the
 * table's members and the code that looks them up cannot drift apart. An entry such as
 * X(PFNGLCLEARPROC, Clear) becomes the member gl.Clear here and a lookup of "glClear" in
 * LoadGLFunctions. That function has to run, with a context in place, before a call goes through
 * the table, and a result above 0 means that some entries are still null. After ClearGLFunctions
 * they are all null again, so cleanup code that may run late tests an entry before calling it.
 */
#pragma once
// Our table of OpenGL entry points. Nothing links against a GL library: every function is looked
// up by name once a context exists and reached through the table, e.g. gl.Clear(GL_COLOR_BUFFER_BIT).
#include <GL/glcorearb.h>

// X(type of the pointer, name without the "gl" prefix)
#define QUELLON_GL_FUNCTIONS(X)                                                                              \
    X(PFNGLGETSTRINGPROC, GetString)                                                                         \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                                                         \
    X(PFNGLGETBOOLEANVPROC, GetBooleanv)                                                                     \
    X(PFNGLISENABLEDPROC, IsEnabled)                                                                         \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLFINISHPROC, Finish)                                                                               \
    X(PFNGLFLUSHPROC, Flush)                                                                                 \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                                                       \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                         \
    X(PFNGLCULLFACEPROC, CullFace)                                                                           \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                                         \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                                         \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                                                 \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)                                                 \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLSCISSORPROC, Scissor)                                                                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLGETTEXPARAMETERIVPROC, GetTexParameteriv)                                                         \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                                               \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLDETACHSHADERPROC, DetachShader)                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                         \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                       \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                           \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                                     \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                                   \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                                                     \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                             \
    X(PFNGLISPROGRAMPROC, IsProgram)                                                                         \
    X(PFNGLISSHADERPROC, IsShader)                                                                           \
    X(PFNGLISTEXTUREPROC, IsTexture)                                                                         \
    X(PFNGLISBUFFERPROC, IsBuffer)                                                                           \
    X(PFNGLISVERTEXARRAYPROC, IsVertexArray)                                                                 \
    X(PFNGLISFRAMEBUFFERPROC, IsFramebuffer)                                                                 \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                                                     \
    X(PFNGLGETTEXLEVELPARAMETERIVPROC, GetTexLevelParameteriv)                                               \
    X(PFNGLGETBUFFERSUBDATAPROC, GetBufferSubData)                                                           \
    X(PFNGLGETVERTEXATTRIBIVPROC, GetVertexAttribiv)                                                         \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                                         \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                               \
    X(PFNGLDELETESYNCPROC, DeleteSync)

// One pointer per list entry, in list order. The members are data, not functions: gl.Clear(mask)
// calls whatever address is stored at that moment, so loading or emptying the table changes all
// later calls made through it. Calling a null entry is undefined behaviour and usually a crash, so
// code that can run without a context, or with a function the driver may lack, checks first, as in
// if (gl.DeleteTextures). On some platforms, Windows among them, the addresses can differ between
// contexts, so the table has to be filled again when the context is replaced.
struct GLFunctions {
// For the entry (PFNGLCLEARPROC, Clear) this gives: PFNGLCLEARPROC Clear = nullptr; with the
// semicolon included, because the list puts nothing between its entries. The null initialiser is
// what makes GLFunctions{} an empty table, which ClearGLFunctions relies on. It also means that
// the global table is already null before constructors of static objects in other source files
// run, so a test of an entry is meaningful that early.
#define QUELLON_GL_MEMBER(type, name) type name = nullptr;
    // Passing the macro's name makes the list apply it to its entries one by one. To add a
    // function, add one line to the list, with the pointer type from glcorearb.h and the name
    // without its prefix; the member, the lookup and the count of missing names follow from it. A
    // name listed twice would declare the same member twice and not compile. In the list, each
    // line but the last needs its closing backslash: without it the macro ends there and the
    // remaining entries are read as ordinary code.
    QUELLON_GL_FUNCTIONS(QUELLON_GL_MEMBER)
#undef QUELLON_GL_MEMBER
};

// The table every drawing call goes through; empty until LoadGLFunctions has run.
extern GLFunctions gl;

// Looks up an entry point by its full name ("glClear"); may return null.
using GLProcLookup = void* (*)(const char* name);

// Fills the table, asking `lookup` first and `fallback` (when given) for the names it does not
// know. Returns how many names neither found; those entries stay null.
int LoadGLFunctions(GLProcLookup lookup, GLProcLookup fallback = nullptr);

// Empties the table, for when the context goes away.
void ClearGLFunctions();
