#pragma once
// A real X desktop for a test: Xvfb on a display it finds free itself (it names the display
// through a pipe, -displayfd) and a window manager (openbox) on it, taken as ready once it
// serves map requests: it then runs the start-up command it was given, which says so
// through a named pipe (never after a pause). Keys and clicks go through the X server
// as a keyboard and a mouse send them (XTEST), and windows are activated through the window
// manager as a task bar does, so the program meets them the way it meets a cashier's.
// A missing Xvfb or window manager is an error that says so: such a test never skips.
#include <cstdint>
#include <string>

struct xcb_connection_t;

namespace testsupport {

class EscritorioX {
public:
    // Starts both on a screen of `ancho` x `alto`; throws std::runtime_error when either does
    // not start.
    explicit EscritorioX(int ancho = 1024, int alto = 768);
    // Stops the window manager and the server.
    ~EscritorioX();
    EscritorioX(const EscritorioX&) = delete;
    EscritorioX& operator=(const EscritorioX&) = delete;

    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }

    // One press and release of the key of `keysym`, with the key of `mantenida` held down
    // around it when not 0 (Shift_L for a back-tab). Returns once the server has handled it.
    void Tecla(std::uint32_t keysym, std::uint32_t mantenida = 0);
    // The pointer moved to (x, y) of the screen and its left button pressed and released there.
    void Clic(int x, int y);

    // A window of another program, mapped and active: the window manager has handed it the
    // focus (waited for on the manager's own announcement of the active window).
    std::uint32_t VentanaAjena();
    // Asks the window manager to activate `ventana` as a task bar or pager does, and waits
    // until the manager announces it active.
    void Activar(std::uint32_t ventana);
    // The window the manager announces as active (_NET_ACTIVE_WINDOW), 0 when none.
    std::uint32_t Activa();

    // Where a window stands with the manager's frame round it, in screen coordinates.
    struct Marco {
        int x = 0, y = 0, ancho = 0, alto = 0;
        int clienteX = 0, clienteY = 0;  // the window's own area, inside the frame
    };
    // Waits until the manager has taken `ventana` (a program's top-level window, just shown):
    // listed among its clients, framed (_NET_FRAME_EXTENTS) and mapped; then its frame.
    Marco Gestionada(std::uint32_t ventana);

private:
    void parar();
    void arrancarServidor();
    void arrancarGestor();
    void esperarGestor();
    // Waits for the next event of the server (an event already read comes at once); false
    // when the manager ended meanwhile or the bound for a run gone wrong passed.
    bool siguienteEvento();
    std::uint32_t atomo(const char* nombre);
    std::uint32_t ventanaDe(std::uint32_t ventana, std::uint32_t propiedad);
    std::uint8_t codigoDe(std::uint32_t keysym);
    void esperarActiva(std::uint32_t ventana);
    void sincronizar();

    bool listada(std::uint32_t ventana);
    // What the window still lacks to count as taken by the manager; empty once it is.
    std::string faltaPara(std::uint32_t ventana);

    std::string display_;
    std::string pantalla_;  // Xvfb's screen, "1024x768x24"
    std::string carpeta_;
    int servidor_ = -1;    // Xvfb's process
    int gestor_ = -1;      // openbox's process
    int vidaGestor_ = -1;  // reads end of file once the manager has ended
    int listo_ = -1;       // a named pipe the manager's start-up command writes a line into
    xcb_connection_t* x_ = nullptr;
    std::uint32_t raiz_ = 0;
    std::uint32_t ajena_ = 0;
};

}  // namespace testsupport
