// The program of a layer's check (cmake/Layers.cmake): it calls nothing; what matters is that it
// links, with every object of one layer in it and only the layers below.
int main() {
    return 0;
}
